// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/globe/globe_text.h"

#include "export/station_runs.h"
#include "export/text/number_format.h"
#include "export/units.h"

namespace travero {

void appendHeightText(std::string& out, float feet) {
  // The conversion comes before the rounding: 100 feet are written as 30.480.
  appendFixed(out, decimalValue(feet) * kMetresPerFoot, 3);
}

std::vector<std::string> heightTexts(const ExportStations& stations) {
  std::vector<std::string> texts(stations.size());
  // The vector has its full size first and each index fills only its own string, so the runs share
  // no element.
  forEachRun(stations.size(), [&](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) appendHeightText(texts[i], stations[i].elevation);
  });
  return texts;
}

void appendPositionText(std::string& out, const LonLat& place, std::optional<float> elevationFeet) {
  appendFixed(out, place.longitude, 9);
  out += ',';
  appendFixed(out, place.latitude, 9);
  // Tests presence, not value: an elevation of 0 still gets its third figure.
  if (elevationFeet) {
    out += ',';
    appendHeightText(out, *elevationFeet);
  }
}

}  // namespace travero
