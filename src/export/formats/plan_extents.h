// SPDX-License-Identifier: GPL-2.0-or-later
// The survey's extent in plan, for the formats that draw it.
#pragma once

#include <vector>

#include "export/export_survey.h"

namespace travero {

struct PlanExtents {
  double minEast = 0;
  double maxEast = 0;
  double minNorth = 0;
  double maxNorth = 0;
  // The longer side; never 0, so that a survey of one point still has a
  // size to draw marks and labels at (10 feet then, and for no station).
  double size = 10;
};

PlanExtents planExtents(const ExportStations& stations);

// The largest 1, 2 or 5 times a power of ten that is not above `length`
// (which must be above 0).
double roundLength(double length);

}  // namespace travero
