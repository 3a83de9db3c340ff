#include "export/text/bearing_text.h"

#include <cmath>
#include <cstdio>

namespace travero {

namespace {

constexpr long kMinutesPerCircle = 360 * 60;

std::string twoDigits(long value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string quadrantBearing(double azimuth) {
  long minutes = std::lround(std::fmod(azimuth, 360) * 60);
  minutes = ((minutes % kMinutesPerCircle) + kMinutesPerCircle) % kMinutesPerCircle;
  // The angle from north or south, and the side it turns to.
  const bool south = minutes > 90 * 60 && minutes < 270 * 60;
  const bool west = minutes > 180 * 60;
  long angle = minutes;
  if (minutes > 90 * 60 && minutes <= 180 * 60) angle = 180 * 60 - minutes;
  if (minutes > 180 * 60 && minutes < 270 * 60) angle = minutes - 180 * 60;
  if (minutes >= 270 * 60) angle = kMinutesPerCircle - minutes;
  return std::string(south ? "S " : "N ") + twoDigits(angle / 60) + "\u00B0" +
         twoDigits(angle % 60) + "' " + (west ? "W" : "E");
}

std::string degreesMinutes(double degrees) {
  const long minutes = std::lround(std::fabs(degrees) * 60);
  return std::to_string(minutes / 60) + "\u00B0" + twoDigits(minutes % 60) + "'";
}

}  // namespace travero
