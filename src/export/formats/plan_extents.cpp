// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plan_extents.h"

#include <algorithm>
#include <cmath>

#include "export/text/number_format.h"

namespace travero {

PlanExtents planExtents(const ExportStations& stations) {
  PlanExtents e;
  if (stations.empty()) return e;
  // Starting from the first station and not from the struct's zeros keeps the origin out: easts of
  // 5000 to 5200 give a width of 200, not 5200.
  e.minEast = e.maxEast = stations.front().east;
  e.minNorth = e.maxNorth = stations.front().north;
  for (const ExportStation& s : stations) {
    e.minEast = std::min(e.minEast, s.east);
    e.maxEast = std::max(e.maxEast, s.east);
    e.minNorth = std::min(e.minNorth, s.north);
    e.maxNorth = std::max(e.maxNorth, s.north);
  }
  double size = std::max(e.maxEast - e.minEast, e.maxNorth - e.minNorth);
  e.size = size > 0 ? size : 10;
  return e;
}

double roundLength(double length) {
  // For 370 the power is 100: 500 is too long, so 200 is returned.
  double power = std::pow(10.0, std::floor(std::log10(length)));
  for (double step : {5.0, 2.0, 1.0}) {
    // The tiny allowance keeps a length a rounding error below a step, such as 500, from dropping
    // to 200.
    if (step * power <= length * (1 + 1e-12)) return step * power;
  }
  return power;
}

}  // namespace travero
