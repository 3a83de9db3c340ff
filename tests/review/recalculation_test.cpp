// SPDX-License-Identifier: GPL-2.0-or-later
#include "review/recalculation.h"

#include <gtest/gtest.h>

#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace travero {
namespace {

using testing::shot;

// A assigned at 1000/500; B, C and D shot in turn, not reduced yet.
ProgramState unreduced() {
  // B, C and D still stand at 0/0, which lets the tests tell an untouched row from a reduced one.
  // A names itself as its from station, and a recalculation leaves its coordinates as assigned.
  ProgramState state = testing::freshState();
  StationRecord a = shot("A", "A", 0, 0);
  a.north = 1000;
  a.east = 500;
  state.stations.append(a);
  state.stations.append(shot("B", "A", 90, 100));
  state.stations.append(shot("C", "B", 0, 50));
  state.stations.append(shot("D", "C", 180, 10));
  return state;
}

struct Place {
  float north;
  float east;
};

// Rows count from 0. The tolerance leaves room for single precision, whose steps near 1000 are
// about 0.0001.
void expectAt(const ProgramState& state, int row, Place p) {
  EXPECT_NEAR(state.stations.row(row).north, p.north, 2e-3) << state.stations.row(row).name;
  EXPECT_NEAR(state.stations.row(row).east, p.east, 2e-3) << state.stations.row(row).name;
}

TEST(RecalculationDialogue, AfterAChangeOfDeclinationEveryRowFollows) {
  ProgramState state = unreduced();
  testing::TestPlatform first("y\n");
  recalculationDialogue(state, first.console);
  // With no declination B lies 100 east of A. C is then 50 north of B, at 1050, and D 10 south of
  // C, at 1040.
  expectAt(state, 1, {1000, 600});
  expectAt(state, 3, {1040, 600});

  // By hand, bearings 80, -10 and 170 degrees:
  // B = A + 100 (cos 80, sin 80), C = B + 50 (cos -10, sin -10),
  // D = C + 10 (cos 170, sin 170).
  state.settings.declination = 10;
  // The declination is subtracted from the compass reading: 90 - 10 = 80 for B. The rows were
  // already reduced once, so this pass must replace the old coordinates instead of adding to them.
  testing::TestPlatform tp("y\n");
  recalculationDialogue(state, tp.console);
  expectAt(state, 0, {1000, 500});
  expectAt(state, 1, {1017.3648f, 598.48077f});
  // Worked from the new B, not the old one: each row builds on results earlier in the same pass,
  // so a from station has to come before its shots in the table.
  expectAt(state, 2, {1066.6052f, 589.79837f});
  expectAt(state, 3, {1056.7571f, 591.53485f});
  EXPECT_EQ(tp.transcript(), "Wanna recalculate? Y\nAll of 'em? Y\n\n\aQUIET! I'm thinking.\n");
}

TEST(RecalculationDialogue, AnythingButYLeavesTheTableAlone) {
  for (const char* keys : {"\n", "n", "x"}) {
    ProgramState state = unreduced();
    testing::TestPlatform tp(keys);
    recalculationDialogue(state, tp.console);
    expectAt(state, 1, {0, 0});
    // One key is all the dialogue takes; Enter counts as a no.
    EXPECT_TRUE(tp.keyboard.exhausted()) << keys;
  }
}

TEST(RecalculationDialogue, AChosenRangeOnly) {
  ProgramState state = unreduced();
  // The two answers are single keys, while the station names end with Enter. Both ends of the
  // range are included, and B can be worked out because A, outside the range, already has its
  // coordinates.
  testing::TestPlatform tp("ynB\nC\n");
  recalculationDialogue(state, tp.console);
  expectAt(state, 1, {1000, 600});
  expectAt(state, 2, {1050, 600});
  expectAt(state, 3, {0, 0});  // after the stopping station
  EXPECT_EQ(tp.transcript(),
            "Wanna recalculate? Y\nAll of 'em? N\n"
            "Starting station->? B\nStopping station->? C\n\aQUIET! I'm thinking.\n");
}

TEST(RecalculationDialogue, ANameNotFoundAsksFromTheStart) {
  ProgramState state = unreduced();
  // Z is not found at the start, nothing at the stop; then all of them.
  testing::TestPlatform tp("ynZ\nynB\n\ny\n");
  // A failed name leads back to the first question, not to the name that failed. The empty stop
  // name does so without a "can't find" message, and no row is reduced until the third round.
  recalculationDialogue(state, tp.console);
  expectAt(state, 3, {1040, 600});
  EXPECT_EQ(tp.transcript(),
            "Wanna recalculate? Y\nAll of 'em? N\nStarting station->? Z\n\aI can't find Z\n"
            "Wanna recalculate? Y\nAll of 'em? N\nStarting station->? B\nStopping station->?\n"
            "Wanna recalculate? Y\nAll of 'em? Y\n\n\aQUIET! I'm thinking.\n");
}

TEST(RecalculationDialogue, AStopBeforeTheStartChangesNothing) {
  ProgramState state = unreduced();
  testing::TestPlatform tp("ynC\nB\n");
  recalculationDialogue(state, tp.console);
  // Start row 2 lies after stop row 1, so no row is in the range, though the closing message still
  // appears.
  for (int i = 1; i < 4; ++i) expectAt(state, i, {0, 0});
  EXPECT_NE(tp.transcript().find("QUIET! I'm thinking."), std::string::npos);
}

TEST(RecalculationDialogue, AnEmptyTableReducesNothing) {
  ProgramState state = testing::freshState();
  testing::TestPlatform tp("y\n");
  recalculationDialogue(state, tp.console);
  EXPECT_EQ(tp.transcript(), "Wanna recalculate? Y\nAll of 'em? Y\n\n\aQUIET! I'm thinking.\n");
}

TEST(RecalculationDialogue, AStoredFromThatBeginsWithABackQuoteIsFound) {
  // Shot with the prefix `p: `p1 from 0, `p2 from `p1; a range typed with
  // back-quotes is substituted once.
  ProgramState state = testing::freshState();
  // A typed back-quote stands for this prefix, so `1 becomes `p1. The result begins with a
  // back-quote again; a second substitution would give `pp1, which is not in the table.
  state.stationPrefix = "`p";
  StationRecord zero = shot("0", "0", 0, 0);
  zero.north = 1000;
  zero.east = 500;
  state.stations.append(zero);
  state.stations.append(shot("`p1", "0", 90, 10));
  state.stations.append(shot("`p2", "`p1", 0, 10));
  testing::TestPlatform tp("yn`1\n`2\n");
  recalculationDialogue(state, tp.console);
  expectAt(state, 1, {1000, 510});
  expectAt(state, 2, {1010, 510});
  EXPECT_EQ(tp.transcript(),
            "Wanna recalculate? Y\nAll of 'em? N\n"
            "Starting station->? `1\nStopping station->? `2\n\aQUIET! I'm thinking.\n");
}

TEST(Recalculate, ALostFromStationIsReportedAndTheLoopGoesOn) {
  ProgramState state = unreduced();
  state.stations.update(2, [](StationRecord& r) { r.fromName = "gone"; });
  testing::TestPlatform tp;
  // The last two arguments are the first and last row, both included: row 3 is reduced as well.
  recalculate(state, tp.console, 0, 3);
  expectAt(state, 1, {1000, 600});
  expectAt(state, 2, {0, 0});    // kept its old coordinates
  expectAt(state, 3, {-10, 0});  // from C where it stood
  EXPECT_EQ(tp.transcript(), "\aI can't find gone\nCalculation aborted\n");
}

}  // namespace
}  // namespace travero
