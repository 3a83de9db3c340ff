// SPDX-License-Identifier: GPL-2.0-or-later
// Points as land-survey tools exchange them: one line a station, no header,
// point (the name), northing, easting, elevation (feet) and description
// (the remark), separated by commas and quoted as in CSV. Numbers are plain
// decimals, as data collectors read them. Numbered points (--number-points)
// are 1, 2, ... in table order, for the collectors that take only numbers,
// and the description is then the name, a blank and the remark.
#pragma once

#include <string>

#include "export/export_survey.h"
#include "export/formats/document_outlet.h"

namespace travero {

// With an outlet, the document goes to it in parts as it is made
// (document_outlet.h), and what is returned is the rest.
std::string pnezdDocument(const ExportSurvey& survey, bool numberPoints,
                          DocumentOutlet* outlet = nullptr);

}  // namespace travero
