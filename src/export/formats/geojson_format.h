// SPDX-License-Identifier: GPL-2.0-or-later
// GeoJSON (RFC 7946): a FeatureCollection of a Point a station, then a
// LineString a shot, WGS 84 longitude and latitude, and third the height in
// metres where it is known (reckoned from an --elevation; RFC 7946 counts
// heights from the ellipsoid, and one from an assumed 0 is none). Properties:
// kind ("station" or "shot"), name, from, remark and elevation (metres,
// known or not); a shot's name is its TO station's.
#pragma once

#include <string>

#include "export/export_survey.h"
#include "export/formats/document_outlet.h"

namespace travero {

// Needs the survey's places.
// With an outlet, the document goes to it in parts as it is made
// (document_outlet.h), and what is returned is the rest.
std::string geojsonDocument(const ExportSurvey& survey, DocumentOutlet* outlet = nullptr);

}  // namespace travero
