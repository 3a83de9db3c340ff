// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/assign_coordinates.h"

#include <gtest/gtest.h>

#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace travero {
namespace {

using testing::station;

// Runs assignCoordinates on typed keys and checks the station table, lastStation and the
// transcript. Each case builds a fresh state, gives TestPlatform all its keys beforehand and makes
// one call. The keys must follow the order of the questions: prefix, name, north, east and, for a
// new station only, the remark. The cases cover a new station, an existing one, a cancelled
// dialogue and a full table.
TEST(AssignCoordinates, NewStationIsAnEmptyShotAtTheTypedPlace) {
  ProgramState state = testing::freshState();
  // The first Enter answers the prefix question, which the transcript shows as Y, so the typed 7
  // becomes prefix7.
  testing::TestPlatform tp("\n7\n1000\n500\n  first, of all\n");
  assignCoordinates(state, tp.platform);
  ASSERT_EQ(state.stationCount(), 1);
  const StationRow r = state.stations.row(0);
  EXPECT_EQ(r.name, "prefix7");
  EXPECT_EQ(r.fromName, "prefix7");
  EXPECT_EQ(r.originalInput, " c0 t0");
  EXPECT_EQ(r.north, 1000);
  EXPECT_EQ(r.east, 500);
  // The remark is taken as a whole line: its leading blanks and its comma stay.
  EXPECT_EQ(r.remark, "  first, of all");
  EXPECT_EQ(r.compass, 0);
  EXPECT_EQ(r.tape, 0);
  EXPECT_EQ(r.clino, 0);
  EXPECT_EQ(r.deltaNorth, 0);
  EXPECT_EQ(r.deltaEast, 0);
  EXPECT_EQ(state.lastStation, "prefix7");
  EXPECT_EQ(tp.transcript(),
            "\f\n"
            "Should I prefix this station with \"prefix\"Y\n"
            "\n"
            "Assign coordinates to station -> prefix7\n"
            "\aI can't find it. Must be a new station.\n"
            "Assign original coordinates\n"
            "North ->1000\n"
            "East ->500\n"
            "Remark ->  first, of all\n");
}

TEST(AssignCoordinates, WithoutPrefixAndWithARetriedNumber) {
  ProgramState state = testing::freshState();
  state.stations.append(station("X", "X", 0, 0));
  // The n is taken without Enter, so the 7 right after it already belongs to the name. 12x is
  // refused and North asked again; 2e3 is 2000, and the last empty line is the remark.
  testing::TestPlatform tp("n7\n12x\n-3.5\n2e3\n\n");
  assignCoordinates(state, tp.platform);
  ASSERT_EQ(state.stationCount(), 2);
  EXPECT_EQ(state.stations.row(1).name, "7");
  EXPECT_EQ(state.stations.row(1).north, -3.5f);
  EXPECT_EQ(state.stations.row(1).east, 2000);
  EXPECT_NE(tp.transcript().find("prefix\"N\nAssign coordinates to station -> 7\n"),
            std::string::npos);
  EXPECT_NE(tp.transcript().find("North ->12x\nRedo from start\nNorth ->-3.5\n"),
            std::string::npos);
}

// With the prefix accepted, the screen shows "prefix-" or "prefix", yet both cancel: what counts
// is the part typed after the prefix.
TEST(AssignCoordinates, EmptyNameOrMinusCancelsWithNothingChanged) {
  struct Case {
    const char* keys;
    const char* tail;
  };
  for (const Case& c : {Case{"\n-\n", "-> prefix-\nAssign cancelled.\n"},
                        Case{"\n\n", "-> prefix\nAssign cancelled.\n"}}) {
    ProgramState state = testing::freshState();
    state.lastStation = "old";
    testing::TestPlatform tp(c.keys);
    assignCoordinates(state, tp.platform);
    EXPECT_EQ(state.stationCount(), 0);
    EXPECT_EQ(state.lastStation, "old");
    const std::string screen = tp.transcript();
    const std::string tail = c.tail;
    // Stops here if the transcript is shorter than the tail, because the unsigned subtraction
    // below would wrap.
    ASSERT_GE(screen.size(), tail.size());
    EXPECT_EQ(screen.substr(screen.size() - tail.size()), tail);
  }
}

TEST(AssignCoordinates, ExistingNameMovesThatStationOnly) {
  // Capacity 1 has room for two rows here, so the two stations below fill the table.
  ProgramState state = testing::freshState(1);
  StationRecord a = station("prefixA", "prefixA", 1, 2);
  a.originalInput = " c0 t0";
  a.remark = "kept";
  state.stations.append(a);
  state.stations.append(station("prefixB", "prefixA", 0, 0));
  state.lastStation = "prefixB";
  ASSERT_TRUE(state.stations.full());  // moving needs no free row
  // There is no line for a remark: the existing station is not asked for one and keeps its own.
  testing::TestPlatform tp("\nA\n10\n20\n");
  assignCoordinates(state, tp.platform);
  EXPECT_EQ(state.stationCount(), 2);
  EXPECT_EQ(state.stations.row(0).north, 10);
  EXPECT_EQ(state.stations.row(0).east, 20);
  EXPECT_EQ(state.stations.row(0).remark, "kept");
  // prefixB was shot from prefixA, but its coordinates do not follow the move.
  EXPECT_EQ(state.stations.row(1).north, 0);
  EXPECT_EQ(state.lastStation, "prefixB");
  EXPECT_EQ(tp.transcript(),
            "\f\nShould I prefix this station with \"prefix\"Y\n\n"
            "Assign coordinates to station -> prefixA\n"
            "Assign new coordinates to existing station\n"
            "North ->10\nEast ->20\n");
}

TEST(AssignCoordinates, FullTableRefusesANewStation) {
  // Even capacity 0 takes one row, which is why the message below says the table holds 1.
  ProgramState state = testing::freshState(0);
  state.stations.append(station("A", "A", 0, 0));
  // The keys stop after the name, so the refusal has to come before any coordinate is asked for.
  testing::TestPlatform tp("nB\n");
  assignCoordinates(state, tp.platform);
  EXPECT_EQ(state.stationCount(), 1);
  EXPECT_EQ(state.stations.row(0).name, "A");
  const std::string screen = tp.transcript();
  EXPECT_NE(screen.find("-> B\n\aThe station table is full: it holds 1 stations and no more.\n"),
            std::string::npos);
}

}  // namespace
}  // namespace travero
