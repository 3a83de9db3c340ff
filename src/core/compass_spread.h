// SPDX-License-Identifier: GPL-2.0-or-later
// The closure error of a loop spread as the C command spreads it, all of it
// taken as compass error: the north error in proportion to each row's east
// extent and the east error in proportion to its north extent, the
// corrections accumulated down the table, every row moving by the
// correction up to and including itself. Single precision throughout, in
// the table's order, so that whoever spreads an error this way gets the
// program's figures to the last bit.
#pragma once

#include <vector>

namespace travero {

struct SpreadRow {
  float deltaNorth = 0;
  float deltaEast = 0;
  float north = 0;
  float east = 0;
};

enum class SpreadOutcome {
  kSpread,
  kAllEastWest,    // no row runs north or south, and there is an east error
  kAllNorthSouth,  // no row runs east or west, and there is a north error
  kBeyondFigures,  // a moved coordinate would be no finite number
};

// Moves `rows` (north and east) by the spread of the error dN, dE, the
// position of the loop's second name less that of its first. Unless the
// outcome is kSpread no row is changed.
SpreadOutcome spreadCompassError(std::vector<SpreadRow>& rows, float dN, float dE);

}  // namespace travero
