// SPDX-License-Identifier: GPL-2.0-or-later
// Positions on the globe as GeoJSON and KML write them: degrees to 1e-9
// (a tenth of a millimetre or less) and heights in metres to the
// millimetre.
#pragma once

#include <optional>
#include <string>

#include "export/globe/globe.h"

namespace travero {

std::string degreesText(double degrees);
std::string heightText(float feet);  // in metres
// "lon,lat,height" (KML's form; GeoJSON joins the same numbers), or
// "lon,lat" where the height is not known.
std::string positionText(const LonLat& place, std::optional<float> elevationFeet);

}  // namespace travero
