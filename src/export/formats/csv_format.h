// SPDX-License-Identifier: GPL-2.0-or-later
// Comma-separated values (RFC 4180, CR LF line ends): a header row, then a
// row a station in table order with its name, from, compass, tape, clino,
// north, east, elevation (feet) and remark.
#pragma once

#include <string>

#include "export/export_survey.h"
#include "export/formats/document_outlet.h"

namespace travero {

// With an outlet, the document goes to it in parts as it is made
// (document_outlet.h), and what is returned is the rest.
std::string csvDocument(const ExportSurvey& survey, DocumentOutlet* outlet = nullptr);

}  // namespace travero
