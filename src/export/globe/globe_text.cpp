// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/globe/globe_text.h"

#include "export/text/number_format.h"
#include "export/units.h"

namespace travero {

std::string degreesText(double degrees) {
  return fixedText(degrees, 9);
}

std::string heightText(float feet) {
  return fixedText(decimalValue(feet) * kMetresPerFoot, 3);
}

std::string positionText(const LonLat& place, std::optional<float> elevationFeet) {
  // Appends, not a chain of +: g++ 12 misreads such chains at -O3 (-Wrestrict).
  std::string text = degreesText(place.longitude);
  text += ',';
  text += degreesText(place.latitude);
  if (elevationFeet) {
    text += ',';
    text += heightText(*elevationFeet);
  }
  return text;
}

}  // namespace travero
