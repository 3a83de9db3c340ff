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

std::string positionText(const LonLat& place, float elevationFeet) {
  return degreesText(place.longitude) + "," + degreesText(place.latitude) + "," +
         heightText(elevationFeet);
}

}  // namespace travero
