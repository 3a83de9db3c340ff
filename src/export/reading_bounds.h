// SPDX-License-Identifier: GPL-2.0-or-later
// Readings that no survey can have: a compass outside 0..360 degrees, an
// inclination outside -90..90 degrees (the program's own ranges), or a tape
// below 0 or beyond 100 000 feet, some 19 miles, longer than any sight of a
// compass or any run of a tape or of paces. A file holds such a reading
// only when it was made or changed by hand (or typed as 1E+30); the Survex
// data are refused for it, the other formats export it with a warning.
#pragma once

#include <vector>

#include "export/export_survey.h"
#include "platform/status.h"

namespace travero {

inline constexpr float kLongestTape = 100000;  // feet

// Ok, or a failure whose message names the first station with such a
// reading, the reading, its bounds, and how many other stations have one.
Status checkReadings(const ExportStations& stations);

}  // namespace travero
