// SPDX-License-Identifier: GPL-2.0-or-later
#include "review/reassign_station.h"

#include <gtest/gtest.h>

#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace travero {
namespace {

// A reduced shot: its readings and the coordinates they led to.
StationRecord station(std::string name, std::string from, float compass, float tape, float north,
                      float east) {
  StationRecord r = testing::shot(std::move(name), std::move(from), compass, tape);
  r.north = north;
  r.east = east;
  return r;
}

// A assigned at 0/0, B 100 north of A, C 50 east of B, K assigned at 500/500.
ProgramState survey() {
  ProgramState state = testing::freshState();
  state.stations.append(station("A", "A", 0, 0, 0, 0));
  state.stations.append(station("B", "A", 0, 100, 100, 0));
  state.stations.append(station("C", "B", 90, 50, 100, 50));
  state.stations.append(station("K", "K", 0, 0, 500, 500));
  return state;
}

void expectAt(const ProgramState& state, int row, float north, float east) {
  EXPECT_NEAR(state.stations.row(row).north, north, 1e-3) << state.stations.row(row).name;
  EXPECT_NEAR(state.stations.row(row).east, east, 1e-3) << state.stations.row(row).name;
}

TEST(ReassignStation, AnAssignedStationKeepsItsShiftAndCarriesItsShots) {
  ProgramState state = survey();
  // Move A so that B would stand on K: by K - B = (400, 500); then all.
  testing::TestPlatform tp("A\nB\nK\ny\n");
  reassignStation(state, tp.platform);
  expectAt(state, 0, 400, 500);
  expectAt(state, 1, 500, 500);
  expectAt(state, 2, 500, 550);
  expectAt(state, 3, 500, 500);
  EXPECT_EQ(tp.transcript(),
            "Reassign station ? A\n"
            " such that station ? B\n"
            " equals station ? K\n"
            "Wanna recalculate? Y\n"
            "All of 'em? Y\n"
            "\n"
            "\aQUIET! I'm thinking.\n");
}

TEST(ReassignStation, AShotStationLosesItsShiftInARecalculation) {
  ProgramState state = survey();
  testing::TestPlatform tp("B\nB\nK\nn");
  reassignStation(state, tp.platform);
  expectAt(state, 1, 500, 500);  // moved onto K, a = b
  expectAt(state, 2, 100, 50);   // C does not follow without a recalculation

  testing::TestPlatform again("B\nB\nK\ny\n");
  reassignStation(state, again.platform);
  expectAt(state, 1, 100, 0);  // recomputed from A
  expectAt(state, 2, 100, 50);
}

TEST(ReassignStation, ANameNotFoundEndsTheCommandWithNothingChanged) {
  struct Case {
    std::string keys;
    std::string shown;
  };
  const Case cases[] = {
      {"Z\n ", "Reassign station ? Z\n\aI can't find Z\nStroke my key. ¿\n"},
      {"A\n\n ", "Reassign station ? A\n such that station ?\nStroke my key. ¿\n"},
      {"A\nB\nZ\n ",
       "Reassign station ? A\n such that station ? B\n equals station ? Z\n"
       "\aI can't find Z\nStroke my key. ¿\n"},
  };
  for (const Case& c : cases) {
    ProgramState state = survey();
    testing::TestPlatform tp(c.keys);
    reassignStation(state, tp.platform);
    EXPECT_EQ(tp.transcript(), c.shown);
    EXPECT_TRUE(tp.keyboard.exhausted()) << c.keys;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(state.stations.row(i).north, survey().stations.row(i).north) << c.keys;
      EXPECT_EQ(state.stations.row(i).east, survey().stations.row(i).east) << c.keys;
    }
  }
}

TEST(ReassignStation, TheShiftIsWorkedInMoreThanSinglePrecision) {
  // 16777216 + 9.9 - 8.95 is 16777216.95: 16777216 in single precision.
  // Worked in single precision step by step it would come out 16777218.
  ProgramState state = testing::freshState();
  state.stations.append(station("A", "A", 0, 0, 16777216, 16777216));
  state.stations.append(station("B", "B", 0, 0, -9.9f, -9.9f));
  state.stations.append(station("C", "C", 0, 0, -8.95f, -8.95f));
  testing::TestPlatform tp("A\nB\nC\nn");
  reassignStation(state, tp.platform);
  EXPECT_EQ(state.stations.row(0).north, 16777216.0f);
  EXPECT_EQ(state.stations.row(0).east, 16777216.0f);
}

}  // namespace
}  // namespace travero
