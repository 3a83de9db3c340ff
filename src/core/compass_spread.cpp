// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/compass_spread.h"

#include <cmath>

namespace travero {

// With north extents of 30 and 10 and dE = 4, cN grows to 3 and then 4, so the last row takes the
// whole correction.
SpreadOutcome spreadCompassError(std::vector<SpreadRow>& rows, float dN, float dE) {
  float sN = 0;
  float sE = 0;
  for (const SpreadRow& r : rows) {
    sN += std::fabs(r.deltaNorth);
    sE += std::fabs(r.deltaEast);
  }
  if (sN == 0 && dE != 0) return SpreadOutcome::kAllEastWest;
  if (sE == 0 && dN != 0) return SpreadOutcome::kAllNorthSouth;
  // Works on a copy, so a non-finite coordinate met halfway leaves the caller's rows untouched.
  std::vector<SpreadRow> moved = rows;
  float cN = 0;
  float cE = 0;
  for (SpreadRow& r : moved) {
    // A sum of 0 comes with an error of 0 here: that direction needs nothing.
    if (sN != 0) cN = cN + std::fabs(r.deltaNorth) * dE / sN;
    if (sE != 0) cE = cE + std::fabs(r.deltaEast) * dN / sE;
    // Subtracted, because dN and dE are the second position less the first.
    r.north = r.north - cE;
    r.east = r.east - cN;
    if (!std::isfinite(r.north) || !std::isfinite(r.east)) return SpreadOutcome::kBeyondFigures;
  }
  rows = std::move(moved);
  return SpreadOutcome::kSpread;
}

}  // namespace travero
