// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/bearing_text.h"

#include <cmath>

namespace travero {

namespace {

// Minutes of arc.
constexpr long kQuarter = 90L * 60;
constexpr long kCircle = 4 * kQuarter;

std::string twoDigits(long value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string quadrantBearing(double azimuth) {
  // fmod keeps the sign, so the rounded minutes run from -21600 to 21600, both ends possible.
  long minutes = std::lround(std::fmod(azimuth, 360) * 60);
  // Folds negatives and a rounded-up full circle into 0 to 21599: -90 degrees gives -5400, then
  // 16200.
  minutes = ((minutes % kCircle) + kCircle) % kCircle;
  // The angle from north or south, and the side it turns to.
  const bool south = minutes > kQuarter && minutes < 3 * kQuarter;
  const bool west = minutes > 2 * kQuarter;
  long angle = minutes;
  if (minutes > kQuarter && minutes <= 2 * kQuarter) angle = 2 * kQuarter - minutes;
  // 200.5 degrees is 12030 minutes, 1230 past south: S 20°30' W.
  if (minutes > 2 * kQuarter && minutes < 3 * kQuarter) angle = minutes - 2 * kQuarter;
  if (minutes >= 3 * kQuarter) angle = kCircle - minutes;
  return std::string(south ? "S " : "N ") + twoDigits(angle / 60) + "\u00B0" +
         twoDigits(angle % 60) + "' " + (west ? "W" : "E");
}

std::string degreesMinutes(double degrees) {
  // Rounding before the split carries into the degrees: 9.995 gives 600 minutes, so 10°00' and not
  // 60 minutes.
  const long minutes = std::lround(std::fabs(degrees) * 60);
  return std::to_string(minutes / 60) + "\u00B0" + twoDigits(minutes % 60) + "'";
}

}  // namespace travero
