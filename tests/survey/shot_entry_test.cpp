// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/shot_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace travero {
namespace {

using testing::station;

// A table with station A at 1000, 500, shot last; no prefix; degrees.
class EnterShot : public ::testing::Test {
 protected:
  // Mode 0 would skip the inclination question and shift the remaining keys in the tests' strings.
  EnterShot() {
    state.stations.append(station("A", 1000, 500));
    state.lastStation = "A";
    state.stationPrefix = "";
    state.settings.clinoMode = 1;
  }

  // Replaces the platform, so the transcript covers the latest call alone. The state carries over,
  // which lets a test enter several shots in turn into the same row.
  ShotOutcome enter(const std::string& keys) {
    tp.emplace(keys);
    return enterShot(state, tp->console, state.stationCount());
  }
  // The row past those in use, which enter() fills.
  StationRow row() const { return state.stations.row(state.stationCount()); }

  ProgramState state = testing::freshState();
  // Empty until enter() or a test creates it, since the keys must be known when the platform is
  // built.
  std::optional<testing::TestPlatform> tp;
};

TEST_F(EnterShot, RecordsEveryAttemptAndShowsEachReading) {
  EXPECT_EQ(enter("B\n\n400\n40\n50\n-5\nnice one\n"), ShotOutcome::kComplete);
  // Readings are recorded as typed, with a letter for the question: c for compass, t for tape, i
  // for inclination. The refused 400 stays in the record, while the compass field holds the
  // accepted 40.
  EXPECT_EQ(row().name, "B");
  EXPECT_EQ(row().fromName, "A");
  EXPECT_EQ(row().originalInput, " c400 c40 t50 i-5");
  EXPECT_EQ(row().compass, 40);
  EXPECT_EQ(row().tape, 50);
  EXPECT_EQ(row().clino, -5);
  EXPECT_EQ(row().remark, "nice one");
  // The new station becomes the default FROM of the next shot, which is how a traverse runs on
  // with Enter alone.
  EXPECT_EQ(state.lastStation, "B");
  EXPECT_EQ(state.stationCount(), 1);  // the caller takes the row into use
  EXPECT_EQ(tp->transcript(),
            "\n"
            "TO ->B\n"
            "FROM is A ->\n"
            "Compass ->400\n"
            "\aCompass out of range. Try again!\n"
            "Compass ->40\n"
            "COMPASS  40\n"
            "Tape ->50\n"
            "TAPE  50\n"
            "Inclinometer ->-5\n"
            "Inclinometer is -5\n"
            "Remark ->nice one\n");
}

TEST_F(EnterShot, BackStepsAndRetriesLeaveTheirTraceInTheRecord) {
  const std::string keys =
      "C\n-\n"          // TO, then back from FROM to TO
      "C\n\n400\n-\n"   // a rejected compass, then back to FROM: the record starts again
      "A\n10\n-\n"      // FROM (the default is now C), compass, "-" at the tape
      "20\n-5\n"        // a negative tape: back to the compass
      "30\n12/6\n95\n"  // an inclination out of range
      "-\n"             // back to the compass, not recorded
      "31\n7\n2\n-\n"   // "-" at the remark: back to the tape
      "8\n3\nend\n";
  EXPECT_EQ(enter(keys), ShotOutcome::kComplete);
  // The record starts with c10 because going back to FROM dropped the earlier c400. After that "-"
  // is recorded at the tape but not at the inclination or the remark, and it returns to the
  // compass from the first two and to the tape from the remark.
  EXPECT_EQ(row().originalInput, " c10 t- c20 t-5 c30 t12/6 i95 c31 t7 i2 t8 i3");
  // The last return led to the tape, so the 31 typed before it still counts, while tape and
  // inclination were entered anew.
  EXPECT_EQ(row().compass, 31);
  EXPECT_EQ(row().tape, 8);
  EXPECT_EQ(row().clino, 3);
  EXPECT_EQ(row().remark, "end");
  const std::string screen = tp->transcript();
  EXPECT_NE(screen.find(
                "Compass ->-\nFROM is C -> A\nCompass ->10\nCOMPASS  10\nTape ->-\nCompass ->20\n"),
            std::string::npos);
  EXPECT_NE(screen.find("Tape ->-5\n\aTry that again!\nCompass ->30\n"), std::string::npos);
  EXPECT_NE(screen.find("Inclinometer ->95\n\aInclinometer out of range. Try again.\n"
                        "Inclinometer ->-\nCompass ->31\n"),
            std::string::npos);
  EXPECT_NE(screen.find("Remark ->-\nTape ->8\n"), std::string::npos);
}

TEST_F(EnterShot, BackcompassAndOffsetAreRecordedAsTyped) {
  state.settings.backsightInUse = 1;
  state.settings.offsetsInUse = 1;
  // "-" at the backcompass goes to the compass, "-" at the offset to the
  // inclination; neither is recorded.
  EXPECT_EQ(enter("B\n\n10\n-\n11\n191\n30\n1\n-\n2\n3 ft\n\n"), ShotOutcome::kComplete);
  // The backcompass appears under b and the offset under r. The offset is kept as free text: "3
  // ft" passes without a complaint about its letters.
  EXPECT_EQ(row().originalInput, " c10 c11 b191 t30 i1 i2 r3 ft");
  EXPECT_EQ(row().clino, 2);
  EXPECT_NE(tp->transcript().find("Backcompass ->191\nTape ->30\n"), std::string::npos);
  EXPECT_NE(tp->transcript().find("Right offset -> 3 ft\nRemark ->\n"), std::string::npos);
}

TEST_F(EnterShot, WithoutClinometerTheInclinationIsZeroAndNotAsked) {
  state.settings.clinoMode = 0;
  // Five answers are enough: TO, FROM, compass, tape and remark.
  EXPECT_EQ(enter("B\n\n10\n30\n\n"), ShotOutcome::kComplete);
  EXPECT_EQ(row().originalInput, " c10 t30");
  EXPECT_EQ(row().clino, 0);
  EXPECT_NE(tp->transcript().find("TAPE  30\nInclinometer is  0\nRemark ->\n"), std::string::npos);
}

TEST_F(EnterShot, ParserLinesComeBeforeTheRangeMessage) {
  state.settings.QZ = 1;
  EXPECT_EQ(enter("B\n\nN4x5E\nS45E\n0\n0\n\n"), ShotOutcome::kComplete);
  // The bad character makes the reading -999, which then fails the range check. The parser's line
  // explains why, so it has to be on the screen first.
  EXPECT_NE(tp->transcript().find(
                "Compass ->N4x5E\nGarbage character x\n\aCompass out of range. Try again!\n"),
            std::string::npos);
  // S45E is 180 - 45. The zero tape typed after it is accepted, since just a negative length is
  // refused.
  EXPECT_EQ(row().compass, 135);
}

TEST_F(EnterShot, MeterTapeWithSubUnitIsRefusedNotDivided) {
  state.settings.tapeFactor = 3.28083f;
  // Meters have no sub-unit, so "12/6" comes back as a negative length and fails the tape check.
  // That leads back to the compass, which is why 10 is typed there twice.
  EXPECT_EQ(enter("B\n\n10\n12/6\n10\n10\n0\n\n"), ShotOutcome::kComplete);
  EXPECT_EQ(row().originalInput, " c10 t12/6 c10 t10 i0");
  EXPECT_FLOAT_EQ(row().tape, 32.8083f);
  EXPECT_NE(tp->transcript().find("Tape ->12/6\n\aTry that again!\nCompass ->10\n"),
            std::string::npos);
}

TEST_F(EnterShot, OutcomesOfTheNameQuestions) {
  // An empty TO ends the entry, while "-" asks the caller to begin the shot again.
  EXPECT_EQ(enter("\n"), ShotOutcome::kStop);
  EXPECT_EQ(enter("-\n"), ShotOutcome::kAgain);
  // Escape at FROM: the TO name stays in the row, nothing else moves on.
  EXPECT_EQ(enter("X\n\x1b\n"), ShotOutcome::kStop);
  EXPECT_EQ(row().name, "X");
  // The default FROM moves to the new name once a FROM has been accepted, so leaving at that
  // question keeps A.
  EXPECT_EQ(state.lastStation, "A");
}

TEST_F(EnterShot, FromMustBeARowInUse) {
  state.lastStation = "";
  state.stationPrefix = "p";
  state.stations.append(station("p1", 0, 0));
  // Empty with no default: asked again silently. The new name itself is not
  // yet in use. A back-quote stands for the prefix.
  EXPECT_EQ(enter("2\n\np2\n`1\n10\n10\n0\n\n"), ShotOutcome::kComplete);
  EXPECT_EQ(row().name, "p2");
  EXPECT_EQ(row().fromName, "p1");
  EXPECT_EQ(tp->transcript(),
            "\nTO ->p2\nFROM is  ->\nFROM is  -> p2\n\aI can't find p2\nFROM is  -> `1\n"
            "Compass ->10\nCOMPASS  10\nTape ->10\nTAPE  10\nInclinometer ->0\n"
            "Inclinometer is  0\nRemark ->\n");
}

TEST_F(EnterShot, TheDefaultFromIsLookedUpAsItStands) {
  state.stationPrefix = "`p";
  state.stations.append(station("`p1", 0, 0));
  state.lastStation = "`p1";
  // Enter takes the default without substitution. Replacing its back-quote would give "`pp1",
  // which no station bears.
  EXPECT_EQ(enter("2\n\n10\n10\n0\n\n"), ShotOutcome::kComplete);
  EXPECT_EQ(row().fromName, "`p1");
  EXPECT_EQ(state.lastStation, "`p2");
  const std::string found = "\nTO ->`p2\nFROM is `p1 ->\nCompass ->10\n";
  EXPECT_EQ(tp->transcript().substr(0, found.size()), found);

  // Typed, a leading back-quote stands for the prefix, once.
  state.lastStation = "";
  EXPECT_EQ(enter("3\n`p1\n`1\n10\n10\n0\n\n"), ShotOutcome::kComplete);
  EXPECT_EQ(row().fromName, "`p1");
  const std::string typed =
      "\nTO ->`p3\nFROM is  -> `p1\n\aI can't find `pp1\nFROM is  -> `1\nCompass ->10\n";
  // Compares just the beginning, since the rest of the dialogue does not depend on how the FROM
  // name was found.
  EXPECT_EQ(tp->transcript().substr(0, typed.size()), typed);
}

TEST_F(EnterShot, FillsARowInUseSoAnInsertionCanUseIt) {
  state.stations.append(station("B", 0, 0));
  tp.emplace("C\n\n10\n10\n0\n\n");
  // Called directly because enter() would choose the row behind the table. Row 1 holds B, and the
  // shot overwrites it: C is found there afterwards, B is gone and the count stays at 2.
  EXPECT_EQ(enterShot(state, tp->console, 1), ShotOutcome::kComplete);
  EXPECT_EQ(state.stations.find("C"), 1);
  EXPECT_EQ(state.stations.find("B"), -1);
  EXPECT_EQ(state.stationCount(), 2);
}

TEST(ShootStations, TraverseInQuadrantsChainsAndSemicircleMatchesHandComputation) {
  ProgramState state = testing::freshState();
  state.stations.append(station("A1", 1000, 500));
  state.lastStation = "A1";
  state.settings.QZ = 1;
  state.settings.tapeFactor = 66;
  state.settings.clinoMode = 2;
  struct Leg {
    const char* to;
    const char* bearing;
    const char* tape;
    const char* clino;
    double azimuth, feet, inclination;  // as worked by hand
  };
  // Worked by hand, leg B is 2.5 chains of 66 feet, or 165, at 100 - 90 = 10 degrees up. Leg C
  // points to 180 - 45.5 = 134.5, with 1.25 chains, or 82.5 feet, at 80 - 90 = -10.
  const Leg legs[] = {
      {"B", "N30E", "2/50", "100", 30, 165, 10},
      {"C", "S45/30E", "1/25", "80", 134.5, 82.5, -10},
      {"D", "s10w", "3", "90", 190, 198, 0},
      {"E", "NW", "0/75", "95", 315, 49.5, 5},
  };
  std::string keys = "N\n";  // no prefix
  for (const Leg& leg : legs) {
    // The empty lines take the default FROM, which is the station just shot, and leave the remark
    // blank.
    keys +=
        std::string(leg.to) + "\n\n" + leg.bearing + "\n" + leg.tape + "\n" + leg.clino + "\n\n";
  }
  // An empty TO name ends the shooting.
  keys += "\n";
  testing::TestPlatform tp(keys);
  Platform& platform = tp.platform;
  shootStations(state, platform);
  // Stops the test here if a shot is missing, because the loop reads rows 1 to 4.
  ASSERT_EQ(state.stationCount(), 5);
  double north = 1000, east = 500;
  const double radian = std::acos(-1.0) / 180;
  for (int i = 0; i < 4; ++i) {
    const Leg& leg = legs[i];
    // Repeats the reduction in double precision from the hand-worked values, so an error in
    // parsing or in the running sums shows up as a difference.
    const double horizontal = leg.feet * std::cos(leg.inclination * radian);
    north += horizontal * std::cos(leg.azimuth * radian);
    east += horizontal * std::sin(leg.azimuth * radian);
    const StationRow r = state.stations.row(i + 1);
    EXPECT_EQ(r.name, leg.to);
    EXPECT_NEAR(r.north, north, 0.005) << leg.to;
    EXPECT_NEAR(r.east, east, 0.005) << leg.to;
  }
  EXPECT_EQ(state.lastStation, "E");
  EXPECT_EQ(state.stationPrefix, "");
}

TEST(ShootStations, APrefixThatBeginsWithABackQuoteIsPutInOnce) {
  ProgramState state = testing::freshState();
  state.stations.append(station("0", 1000, 500));
  state.lastStation = "0";
  // The prefix `p; `p1 from 0 and `p2 from `p1, each the default FROM; `p3
  // from `p1 typed as `1.
  testing::TestPlatform tp("N`p\n1\n\n90\n10\n\n2\n\n0\n10\n\n3\n`1\n180\n5\n\n\n");
  // N refuses the offered prefix and the text after it sets a new one. The fresh state has no
  // clinometer in use, so a shot takes TO, FROM, compass, tape and remark.
  shootStations(state, tp.platform);
  ASSERT_EQ(state.stationCount(), 4);
  struct Placed {
    const char* name;
    const char* from;
    float north, east;
  };
  // `p1 lies 10 feet east of 0, `p2 10 feet north of `p1, and `p3 5 feet south of `p1, hence 1000
  // - 5 = 995. A FROM that was substituted twice would miss its station and leave the row without
  // these coordinates.
  const Placed placed[] = {
      {"`p1", "0", 1000, 510}, {"`p2", "`p1", 1010, 510}, {"`p3", "`p1", 995, 510}};
  for (int i = 0; i < 3; ++i) {
    const StationRow r = state.stations.row(i + 1);
    EXPECT_EQ(r.name, placed[i].name);
    EXPECT_EQ(r.fromName, placed[i].from) << r.name;
    EXPECT_NEAR(r.north, placed[i].north, 1e-3) << r.name;
    EXPECT_NEAR(r.east, placed[i].east, 1e-3) << r.name;
  }
  const std::string screen = tp.transcript();
  // Both lookups must succeed, the one while the name is entered and the one during the
  // calculation.
  EXPECT_EQ(screen.find("I can't find"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Calculation aborted"), std::string::npos) << screen;
  EXPECT_NE(screen.find("FROM is `p1 ->\nCompass ->0\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("FROM is `p2 -> `1\nCompass ->180\n"), std::string::npos) << screen;
}

TEST(ShootStations, FullTableIsRefusedBeforeAnyName) {
  // The argument is one less than the capacity, as the message shows: 0 gives a table for one
  // station, which A fills.
  ProgramState state = testing::freshState(0);
  state.stations.append(station("A", 0, 0));
  // No keys are queued. The refusal comes before the prefix question too, so the message is the
  // whole transcript.
  testing::TestPlatform tp;
  shootStations(state, tp.platform);
  EXPECT_EQ(tp.transcript(), "\aThe station table is full: it holds 1 stations and no more.\n");
}

TEST(ShootStations, TheShotThatFillsTheTableIsTheLast) {
  ProgramState state = testing::freshState(1);
  state.stations.append(station("A", 0, 0));
  state.lastStation = "A";
  // The first Enter keeps the prefix. No empty TO name is needed at the end, because the full
  // table stops the loop.
  testing::TestPlatform tp("\nB\n\n90\n10\n\n");
  shootStations(state, tp.platform);
  EXPECT_EQ(state.stationCount(), 2);
  EXPECT_NEAR(state.stations.row(1).east, 10, 1e-5);
  const std::string screen = tp.transcript();
  const std::string end =
      "Remark ->\n\aThe station table is full: it holds 2 stations and no more.\n";
  // The subtraction below is unsigned, so a transcript shorter than the expected ending would wrap
  // round to a huge offset.
  ASSERT_GE(screen.size(), end.size());
  EXPECT_EQ(screen.substr(screen.size() - end.size()), end);
}

}  // namespace
}  // namespace travero
