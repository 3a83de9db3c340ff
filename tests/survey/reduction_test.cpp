// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/reduction.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/number_text.h"
#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace travero {
namespace {

using testing::shot;
using testing::station;

// The shot goes into the row past those in use, as shot entry leaves it.
StationRow reduceNext(ProgramState& state, testing::TestPlatform& tp, const StationRecord& r,
                      std::optional<int>* from = nullptr) {
  // Read before the row is written, so the shot lands behind the stations that a FROM name can
  // refer to.
  const int row = state.stationCount();
  state.stations.setRow(row, r);
  // The result is the row of the FROM station, or empty when the calculation was aborted. The
  // coordinates themselves are written into the table.
  const std::optional<int> found = reduceShot(state, tp.console, row);
  if (from != nullptr) *from = found;
  return state.stations.row(row);
}

TEST(ReduceShot, WorkedExampleToTheDigit) {
  ProgramState state = testing::freshState();
  testing::TestPlatform tp;
  state.stations.append(station("A", 1000, 500));
  // The inclination comes first: 100 feet at 60 degrees cover 50 feet on the level. Azimuth 30
  // splits these into 50 times cos 30, or 43.30127 north, and 50 times sin 30, or 25 east.
  const StationRow r = reduceNext(state, tp, shot("B", "A", 30, 100, 60));
  EXPECT_EQ(numberText(r.deltaNorth), " 43.30127 ");
  EXPECT_EQ(numberText(r.deltaEast), " 25 ");
  // Compared as printed text, which shows seven digits: 1000 plus 43.30127 becomes 1043.301. The
  // blank in front stands where a minus sign would go.
  EXPECT_EQ(numberText(r.north), " 1043.301 ");
  EXPECT_EQ(numberText(r.east), " 525 ");
  EXPECT_EQ(tp.transcript(), "");
}

TEST(ShotDeltas, TheReadingsAndSettingsAloneGiveTheDisplacement) {
  InstrumentSettings settings;
  // Needs neither a table nor a console, so the displacement can be worked out without a FROM
  // station.
  const ShotDeltas worked = shotDeltas({.compass = 30, .tape = 100, .clino = 60}, settings);
  EXPECT_EQ(numberText(worked.north), " 43.30127 ");
  EXPECT_EQ(numberText(worked.east), " 25 ");
  settings.declination = 30;
  settings.clinoCorrection = -60;
  const ShotDeltas corrected = shotDeltas({.compass = 60, .tape = 100, .clino = 0}, settings);
  // Exact equality is fair here: 60 - 30 and 0 - (-60) give exactly the 30 and 60 of the first
  // call, so the same numbers go through the same steps.
  EXPECT_EQ(corrected.north, worked.north);
  EXPECT_EQ(corrected.east, worked.east);
}

TEST(ReduceShot, MissingFromKeepsCoordinatesButStoresDeltas) {
  ProgramState state = testing::freshState();
  testing::TestPlatform tp;
  state.stations.append(station("A", 1000, 500));
  StationRecord lost = shot("B", "Q", 90, 10, 0);
  // Recognisable values, neither zero nor those of station A, to show that an aborted shot leaves
  // the coordinates alone.
  lost.north = 7;
  lost.east = 8;
  // Starts with a value so that the empty result must have come from the call.
  std::optional<int> from = 0;
  const StationRow r = reduceNext(state, tp, lost, &from);
  EXPECT_EQ(from, std::nullopt);
  EXPECT_EQ(r.north, 7);
  EXPECT_EQ(r.east, 8);
  // The cosine of 90 degrees is not exactly zero in floating point, hence a tolerance.
  EXPECT_NEAR(r.deltaNorth, 0, 1e-5);
  EXPECT_FLOAT_EQ(r.deltaEast, 10);
  EXPECT_EQ(tp.transcript(), "\aI can't find Q\nCalculation aborted\n");
}

TEST(ReduceShot, EmptyFromAbortsWithoutLookupReport) {
  ProgramState state = testing::freshState();
  testing::TestPlatform tp;
  state.stations.append(station("A", 1, 2));
  const StationRow r = reduceNext(state, tp, shot("B", "", 0, 10, 0));
  // Had station A at 1, 2 been used, north would be 11. The displacement of 10 is stored all the
  // same.
  EXPECT_EQ(r.north, 0);
  EXPECT_FLOAT_EQ(r.deltaNorth, 10);
  EXPECT_EQ(tp.transcript(), "Calculation aborted\n");
}

TEST(ReduceShot, TheStoredFromNameIsLookedUpAsItStands) {
  struct Case {
    const char* what;
    const char* prefix;
    const char* from;
  };
  // In the last case a substitution would turn the lone back-quote into "p" and find the decoy in
  // row 1. In the first it would make "`pp1", which is not in the table, and the shot would be
  // aborted.
  const Case cases[] = {
      {"put in by a prefix that begins with a back-quote", "`p", "`p1"},
      {"a name of its own that begins with one", "prefix", "`1"},
      {"a lone back-quote", "p", "`"},
  };
  for (const Case& c : cases) {
    ProgramState state = testing::freshState();
    testing::TestPlatform tp;
    state.stationPrefix = c.prefix;
    state.stations.append(station("p1", -1, -1));  // what a second substitution finds
    state.stations.append(station("p", -1, -1));
    state.stations.append(station(c.from, 1000, 500));
    std::optional<int> from;
    const StationRow r = reduceNext(state, tp, shot("B", c.from, 90, 10, 0), &from);
    EXPECT_NEAR(r.north, 1000, 1e-4) << c.what;
    EXPECT_FLOAT_EQ(r.east, 510) << c.what;
    EXPECT_EQ(tp.transcript(), "") << c.what;
    // Row 2 is the real station, behind the two decoys.
    EXPECT_EQ(from, 2) << c.what;
  }
}

TEST(ReduceShot, DeclinationAndCorrectionAreSubtracted) {
  ProgramState state = testing::freshState();
  testing::TestPlatform tp;
  state.settings.declination = 30;
  state.settings.clinoCorrection = -60;  // the reading 0 means 60 up
  state.stations.append(station("A", 1000, 500));
  // Gives azimuth 60 - 30 = 30 and inclination 0 + 60 = 60, as in the worked example. Adding the
  // declination would give azimuth 90 and no northing at all.
  const StationRow r = reduceNext(state, tp, shot("B", "A", 60, 100, 0));
  EXPECT_EQ(numberText(r.north), " 1043.301 ");
  EXPECT_EQ(numberText(r.east), " 525 ");
}

TEST(ReduceShot, EdgesOfTheReadings) {
  ProgramState state = testing::freshState();
  testing::TestPlatform tp;
  state.stations.append(station("A", 100, 200));
  state.stations.append(station("A", -5, -5));  // a namesake: the lower row wins
  const StationRow zeroTape = reduceNext(state, tp, shot("B", "A", 123, 0, 10));
  // Exact, because a length of zero makes both displacements zero whatever the angles are.
  EXPECT_EQ(zeroTape.north, 100);
  EXPECT_EQ(zeroTape.east, 200);
  const StationRow vertical = reduceNext(state, tp, shot("B", "A", 45, 50, 90));
  // A vertical shot has no level part beyond a rounding remainder, so its bearing does not matter.
  EXPECT_NEAR(vertical.north, 100, 1e-4);
  EXPECT_NEAR(vertical.east, 200, 1e-4);
  const float north0 = reduceNext(state, tp, shot("B", "A", 0, 50, 0)).deltaNorth;
  const float north360 = reduceNext(state, tp, shot("B", "A", 360, 50, 0)).deltaNorth;
  EXPECT_NEAR(north0, north360, 1e-4);
  const StationRow south = reduceNext(state, tp, shot("B", "A", 180, 50, 0));
  EXPECT_NEAR(south.north, 50, 1e-4);
  const StationRow west = reduceNext(state, tp, shot("B", "A", 270, 50, 0));
  EXPECT_NEAR(west.east, 150, 1e-4);
}

TEST(ReduceShot, AssignedStationFindsItselfAndStays) {
  ProgramState state = testing::freshState();
  testing::TestPlatform tp;
  state.stations.append(station("A", 1000, 500));
  // The station's own row comes back as its FROM and the coordinates do not move, so reducing such
  // a row again changes nothing.
  EXPECT_EQ(reduceShot(state, tp.console, 0), 0);
  EXPECT_EQ(state.stations.row(0).north, 1000);
  EXPECT_EQ(state.stations.row(0).east, 500);
}

}  // namespace
}  // namespace travero
