// SPDX-License-Identifier: GPL-2.0-or-later
// Each shot as the program placed its station. The file keeps the last
// declination alone and no clinometer correction, and a setting changed
// after a shot, or a shot edited without recalculating, leaves readings
// that no longer give the stored deltas; the deltas are what the program
// computed. So the declination and correction under which the most shots'
// readings give their deltas are found (most files: the file's declination
// and a correction of 0), and a shot whose readings give its deltas under
// them keeps its readings, less those; any other shot follows its deltas:
// its bearing from them, its inclination from their horizontal over its
// tape (level where the horizontal is the longer), its leg long enough to
// reach them.
#pragma once

#include <string>
#include <vector>

#include "export/export_survey.h"

namespace travero {

// Fills in `leg` and `readingsGiveLeg` of every station that is not
// assigned; `fileDeclination` is the file's own setting, the one tried
// first.
ReductionSettings deriveLegs(ExportStations& stations, float fileDeclination);

// The line that says how many shots follow their deltas, for standard error.
std::string unlikeShotsWarning(int shots);

}  // namespace travero
