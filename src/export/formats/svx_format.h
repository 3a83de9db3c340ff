// Survex data: *case preserve (names are case-sensitive), tapes in feet, a
// leg a shot (from, to, tape, compass, clino) as the program reduced it
// (shot_legs.h: the declination and correction taken off, which Survex
// would apply otherwise), *fix in metres for every assigned station and
// every station whose FROM is not in the file (where the file has it),
// *equate for each pair of rows equated. Names are made valid as
// svx_names.h says, each change listed in a comment.
#pragma once

#include <string>

#include "export/export_survey.h"

namespace travero {

std::string svxDocument(const ExportSurvey& survey);

}  // namespace travero
