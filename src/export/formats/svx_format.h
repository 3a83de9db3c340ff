// Survex data: *case preserve (names are case-sensitive), tapes in feet, a
// leg a shot (from, to, tape, compass, clino) with the bearing the program
// reduced it with (the reading less the file's declination, which Survex
// would add rather than subtract), *fix in metres for every assigned
// station and every station whose FROM is not in the file (where the file
// has it), *equate for each pair of rows equated. Names are made valid as
// svx_names.h says, each change listed in a comment.
#pragma once

#include <string>

#include "export/export_survey.h"

namespace travero {

std::string svxDocument(const ExportSurvey& survey);

}  // namespace travero
