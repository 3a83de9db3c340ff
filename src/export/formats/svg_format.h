// SPDX-License-Identifier: GPL-2.0-or-later
// The plan as SVG: north up and true to scale, one user unit a foot (x
// east, y south), the survey's extents with a margin as the viewBox, a line
// a shot, a mark and a label a station, a scale bar in feet of a round
// length and a north arrow. Each station is a group carrying its name,
// FROM name and remark (title, desc and data- attributes). The picture is
// 1000 pixels on its longer side; everything else scales with it.
#pragma once

#include <string>

#include "export/export_survey.h"
#include "export/formats/document_outlet.h"

namespace travero {

// With an outlet, the document goes to it in parts as it is made
// (document_outlet.h), and what is returned is the rest.
std::string svgDocument(const ExportSurvey& survey, DocumentOutlet* outlet = nullptr);

}  // namespace travero
