// SPDX-License-Identifier: GPL-2.0-or-later
// KML 2.2: a folder Stations with a Point placemark a station and a folder
// Shots with a LineString placemark a shot, in WGS 84 longitude and
// latitude. Where the height is known (reckoned from an --elevation) it is
// the third coordinate, in metres, with altitudeMode absolute; elsewhere the
// placemark stays on the ground. Each placemark has the name, the remark as
// description, and from, remark and elevation (metres, known or not) as
// extended data.
#pragma once

#include <string>

#include "export/export_survey.h"
#include "export/formats/document_outlet.h"

namespace travero {

// Needs the survey's places.
// With an outlet, the document goes to it in parts as it is made
// (document_outlet.h), and what is returned is the rest.
std::string kmlDocument(const ExportSurvey& survey, DocumentOutlet* outlet = nullptr);

}  // namespace travero
