// SPDX-License-Identifier: GPL-2.0-or-later
// Survex data: *case preserve (names are case-sensitive), tapes in feet, a
// leg a shot (from, to, tape, compass, clino) as the program reduced it
// (shot_legs.h: the declination and correction taken off, which Survex
// would apply otherwise), *fix in metres for every assigned station and
// every station whose FROM is not in the file (where the file has it),
// *equate for each pair of rows equated. Names are made valid as
// svx_names.h says, each change listed in a comment. Numbers are plain
// decimals, as cavern reads them. A reading that no survey can have
// (reading_bounds.h) is a failure: no document.
#pragma once

#include <string>

#include "export/export_survey.h"
#include "export/formats/document_outlet.h"
#include "platform/status.h"

namespace travero {

// With an outlet, the document goes to it in parts as it is made
// (document_outlet.h), and what is left in `document` is the rest.
Status svxDocument(const ExportSurvey& survey, std::string& document,
                   DocumentOutlet* outlet = nullptr);

}  // namespace travero
