// SPDX-License-Identifier: GPL-2.0-or-later
// DXF (the 2000 format), written with dxflib: layer STATIONS holds a POINT
// and a TEXT label (the name) a station, layer SHOTS a LINE a shot, all in
// 3D with the derived elevations; X is east, Y north, units feet
// ($INSUNITS 2). Each POINT carries the station's name, FROM name and
// remark as extended data of the application TRAVERO, in three groups
// ("{" ... "}") of strings; each LINE the FROM and the TO name likewise.
#pragma once

#include <string>

#include "export/export_survey.h"
#include "export/formats/document_outlet.h"

namespace travero {

// With an outlet, the document goes to it in parts as it is made
// (document_outlet.h), and what is returned is the rest.
std::string dxfDocument(const ExportSurvey& survey, DocumentOutlet* outlet = nullptr);

}  // namespace travero
