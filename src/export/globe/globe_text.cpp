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
  std::string text = degreesText(place.longitude) + "," + degreesText(place.latitude);
  if (elevationFeet) text += "," + heightText(*elevationFeet);
  return text;
}

}  // namespace travero
