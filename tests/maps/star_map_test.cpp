// SPDX-License-Identifier: GPL-2.0-or-later
#include "maps/star_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace travero {
namespace {

using testing::station;
using testing::surveyOf;

using Cells = std::vector<std::pair<int, int>>;  // (row, column)

Cells starsOn(const TextScreen& screen) {
  Cells stars;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    for (int c = 1; c <= TextScreen::kColumns; ++c) {
      if (screen.cell(r, c) == U'*') stars.emplace_back(r, c);
    }
  }
  return stars;
}

TEST(StarMap, TheHundredByFiftyFootSurvey) {
  // A on the origin, B 100 feet north of it, C 50 feet east of B.
  ProgramState state =
      surveyOf({station("A", "A", 0, 0), station("B", "A", 100, 0), station("C", "B", 100, 50)});
  testing::TestPlatform tp("xx");
  starMap(state, tp.platform);
  Cells expected;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 21; ++c) {
      if (c == 1 || r == 1) expected.emplace_back(r, c);
    }
  }
  EXPECT_EQ(starsOn(tp.screen), expected);
  EXPECT_EQ(tp.screen.rowText(25), "*" + std::string(28, ' ') + "N-S size = 100  Scale = 25");
  EXPECT_EQ(tp.screen.scrollCount(), 0);
  EXPECT_EQ(tp.console.row(), 24);
  EXPECT_EQ(tp.console.column(), 1);
  EXPECT_THROW(tp.console.readKey(), testing::KeysRanOut);  // the pause and the wait
  const std::string opening =
      "The map will dump to your printer at the proper aspect in normal pica\n"
      "(10/inch horizontal & 6/inch vertical). Use print screen key.\n"
      "Stroke my key. ¿\n"
      "\f\n";
  EXPECT_EQ(tp.transcript().substr(0, opening.size()), opening);
}

TEST(StarMap, AnEastWestSurveyUsesAllEightyColumns) {
  ProgramState state = surveyOf({station("A", "A", 0, 0), station("B", "A", 10, 100)});
  testing::TestPlatform tp("xx");
  starMap(state, tp.platform);
  // f = 7.9 / 100: B at column 80, row 1; A at column 1, row 10 * 0.079 * 6 + 1
  // = 5.74, a star at row 5 by truncation (the assigned point) and at row 6
  // by rounding (the start of the shot).
  EXPECT_EQ(tp.screen.cell(1, 80), U'*');
  EXPECT_EQ(tp.screen.cell(5, 1), U'*');
  EXPECT_EQ(tp.screen.cell(6, 1), U'*');
  Cells stars = starsOn(tp.screen);
  EXPECT_EQ(stars.size(), 81u);  // the assigned A, then one per column
  for (auto [r, c] : stars) EXPECT_TRUE(r >= 1 && r <= 6) << r << "," << c;
  EXPECT_EQ(tp.screen.scrollCount(), 0);
}

TEST(StarMap, AMissingStationIsReportedAfterTheLastStar) {
  ProgramState state =
      surveyOf({station("A", "A", 0, 0), station("B", "A", 100, 50), station("C", "Q", 50, 0)});
  testing::TestPlatform tp("xx");
  starMap(state, tp.platform);
  // The last star is B at row 1, column 21; the message follows it.
  EXPECT_EQ(tp.screen.rowText(1).substr(20), "*Station Q missing. Plot aborted.");
  EXPECT_EQ(tp.screen.rowText(25).substr(29), "N-S size = 100  Scale = 25");
}

TEST(StarMap, NoDataNoMap) {
  ProgramState state = testing::freshState();
  testing::TestPlatform tp("x");
  starMap(state, tp.platform);
  EXPECT_EQ(tp.transcript(), "You ain't got no data to plot!\nStroke my key. ¿\n");
}

struct LineCase {
  const char* what;
  float c1, r1, c2, r2;
  Cells stars;
};

Cells run(int row, int fromColumn, int toColumn) {
  Cells cells;
  for (int c = fromColumn; c <= toColumn; ++c) cells.emplace_back(row, c);
  return cells;
}

Cells column(int c, int fromRow, int toRow) {
  Cells cells;
  for (int r = fromRow; r <= toRow; ++r) cells.emplace_back(r, c);
  return cells;
}

TEST(DrawStarLine, WalksOneStarPerColumnOrPerRow) {
  const LineCase cases[] = {
      {"an assigned station: one star, truncated", 10.7f, 5.6f, 10.7f, 5.6f, {{5, 10}}},
      {"horizontal, rounded", 3.4f, 7.6f, 12.2f, 7.6f, run(8, 3, 12)},
      {"horizontal, right to left", 12, 7, 3, 7, run(7, 3, 12)},
      {"vertical, truncated", 5.9f, 3.2f, 5.9f, 9.7f, column(5, 3, 9)},
      {"vertical upwards", 5, 9, 5, 3, column(5, 3, 9)},
      {"a tiny rise is a single star", 5, 3.5f, 5, 3.49f, {{4, 5}}},
      {"shallow",
       1,
       1,
       9,
       3,
       {{1, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 7}, {3, 8}, {3, 9}}},
      {"steep",
       1,
       1,
       3,
       9,
       {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}}},
  };
  for (const LineCase& c : cases) {
    testing::TestPlatform tp;
    drawStarLine(tp.console, c.c1, c.r1, c.c2, c.r2);
    Cells stars = starsOn(tp.screen);
    Cells expected = c.stars;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stars, expected) << c.what;
  }
}

TEST(DrawStarLine, NeverRunsPastItsEndNorOffTheScreen) {
  const LineCase cases[] = {
      // Columns 2.5, 3.5, 4.5, 5.5 round to 2, 4, 4, 6: the end column 5 is
      // never met; the walk stops on it.
      {"halves skip the end column", 2.5f, 7, 5.2f, 7, {{7, 2}, {7, 4}, {7, 5}}},
      // 1.9999999 + 1 is 3 in single precision: the end row 2 is skipped.
      {"single precision skips the end row", 10, 1.9999999f, 10, 2.5f, {{1, 10}, {2, 10}}},
      {"past the right edge", 75, 25, 85, 25, run(25, 75, 80)},
      {"past the bottom", 80, 23, 80, 28, column(80, 23, 25)},
      {"from above the top", 4, -3, 4, 2, column(4, 1, 2)},
      {"left of column 1", -5, 3, 2, 3, run(3, 1, 2)},
      // Only left of column 1 can a column difference be exactly -0.01.
      {"a column difference of -0.01", 0.01f, 3, 0, 6, {}},
      {"wholly outside", 90, 30, 120, 40, {}},
      // The 0.01 bias carries the minor axis past the end: the star one row
      // lower on the bottom row would be row 26, and is not written.
      {"overshoot off the bottom", 1.4f, 23, 3.6f, 25, {{23, 1}, {24, 2}, {25, 3}}},
  };
  for (const LineCase& c : cases) {
    testing::TestPlatform tp;
    drawStarLine(tp.console, c.c1, c.r1, c.c2, c.r2);
    Cells expected = c.stars;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(starsOn(tp.screen), expected) << c.what;
    EXPECT_EQ(tp.screen.scrollCount(), 0) << c.what;
  }
}

TEST(DrawStarLine, TheMinorAxisMayOvershootItsEndByOneCell) {
  // Only the walk's own axis stops at the end cell; the other follows the
  // biased slope and may end one cell beyond the end station.
  const LineCase cases[] = {
      // slope 2.01 / 2.21: rows 1, 1.91, 2.82, 3.73 at columns 1 .. 4.
      {"shallow, one row past", 1.4f, 1, 3.6f, 3, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      // slope 1.11 / 1.01: columns 1.5, 2.41, 3.32 at rows 1 .. 3.
      {"steep, one column past", 1.5f, 1.9f, 2.5f, 3, {{1, 1}, {2, 2}, {3, 3}}},
  };
  for (const LineCase& c : cases) {
    testing::TestPlatform tp;
    drawStarLine(tp.console, c.c1, c.r1, c.c2, c.r2);
    EXPECT_EQ(starsOn(tp.screen), c.stars) << c.what;
  }
}

TEST(DrawStarLine, EveryStarLiesWithinOneCellOfItsSegment) {
  unsigned seed = 99;
  auto next = [&seed](float range) {
    seed = seed * 1103515245u + 12345u;
    return 1 + range * static_cast<float>((seed >> 8) % 100000u) / 100000.0f;
  };
  for (int i = 0; i < 2000; ++i) {
    const float c1 = next(79), r1 = next(24), c2 = next(79), r2 = next(24);
    testing::TestPlatform tp;
    drawStarLine(tp.console, c1, r1, c2, r2);
    Cells stars = starsOn(tp.screen);
    ASSERT_FALSE(stars.empty());
    // Rounded or truncated, and with the minor axis overshooting by up to
    // a cell, a star is within one cell of the segment's box.
    for (auto [r, c] : stars) {
      ASSERT_TRUE(r >= std::floor(std::min(r1, r2)) - 1 && r <= std::round(std::max(r1, r2)) + 1 &&
                  c >= std::floor(std::min(c1, c2)) - 1 && c <= std::round(std::max(c1, c2)) + 1)
          << c1 << "," << r1 << " to " << c2 << "," << r2 << ": star at " << r << "," << c;
    }
    ASSERT_LE(stars.size(), 81u);
  }
}

}  // namespace
}  // namespace travero
