// SPDX-License-Identifier: GPL-2.0-or-later
// Positions on the globe as GeoJSON and KML write them: degrees to 1e-9
// (a tenth of a millimetre or less) and heights in metres to the
// millimetre, appended to the document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/export_survey.h"
#include "export/globe/globe.h"

namespace travero {

void appendHeightText(std::string& out, float feet);  // in metres
// Each station's elevation so, made once for the formats that write it
// more than once.
std::vector<std::string> heightTexts(const ExportStations& stations);
// "lon,lat,height" (KML's form; GeoJSON joins the same numbers), or
// "lon,lat" where the height is not known.
void appendPositionText(std::string& out, const LonLat& place, std::optional<float> elevationFeet);

}  // namespace travero
