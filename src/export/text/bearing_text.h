// SPDX-License-Identifier: GPL-2.0-or-later
// Angles as a surveyor writes them, to the nearest minute.
#pragma once

#include <string>

namespace travero {

// An azimuth (degrees clockwise from north) as a quadrant bearing,
// "N 12°30' E", "S 05°00' W"; rounded to the minute first, so that 359°59.7'
// is N 00°00' E.
std::string quadrantBearing(double azimuth);

// The size of an angle in degrees and minutes, "10°30'", "2°05'", "180°00'";
// the sign is the caller's.
std::string degreesMinutes(double degrees);

}  // namespace travero
