// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/instrument_definitions.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_platform.h"

namespace travero {
namespace {

// Drives the setup dialogue from scripted keystrokes and checks both the settings it leaves and
// the text it shows. A test builds a fresh state, queues the keys in a fake platform, calls
// instrumentDefinitions() and then reads the state and the transcript. A plain pass asks nine
// questions, from the compass to "Ya like it?", so the key strings must match that order: one key
// too few or too many shifts the later answers. N at the last question starts another pass over
// the same state, which is how the tests see earlier answers offered again as defaults.
const char kHeading[] =
    "\f\n"
    "Instrument parameters\n"
    "\n"
    "A = Azimuth\n"
    " G = gradians\n"
    "; Q = Quadrants\n"
    "[May be degrees/minutes][Multiple readings separated by \";\"]\n";

// Precedes the distance question and comes again after a rejected letter, so it is kept apart from
// the heading, which belongs to the top of a pass.
const char kUnits[] =
    "F = Feet [May be feet/inches]\n"
    "M = Meters\n"
    "P = Poles or rods [May be poles/links]\n"
    "C = Gunter Chains [May be chains/links]\n"
    "Q = Pace [User defined]\n";

// Finds the text anywhere and says nothing of how often or in which pass it appears. Expected
// strings therefore carry the neighbouring prompt where the place matters.
bool shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

TEST(InstrumentDefinitions, EnterEverywhereKeepsAllButTheOffsetsAndBackcompass) {
  ProgramState state = testing::freshState();
  state.settings.offsetsInUse = 1;
  state.settings.backsightInUse = 1;  // as a data file may leave it
  // One Enter for each of the nine questions. With the clinometer left at N there are no follow-up
  // questions about its unit or correction.
  testing::TestPlatform tp(std::string(9, '\n'));
  instrumentDefinitions(state, tp.platform);
  // Enter takes the N shown, not the stored 1. Offsets and backcompass are thus switched off by a
  // pass that merely accepts the defaults, while the other settings checked here stay as they
  // were.
  EXPECT_EQ(state.settings.offsetsInUse, 0);
  EXPECT_EQ(state.settings.backsightInUse, 0);
  EXPECT_EQ(state.settings.QZ, 0);
  EXPECT_EQ(state.settings.tapeFactor, 1);
  EXPECT_EQ(state.settings.clinoMode, 0);
  EXPECT_EQ(state.dataDrive, "A:");
  EXPECT_EQ(state.dataExtension, ".TRV");
  EXPECT_EQ(tp.transcript(), std::string(kHeading) +
                                 "How do you prefer your compass? A\n\n"
                                 "Compass declination of 0 ? Y\n\n"
                                 "Using backcompass? N\n\n" +
                                 kUnits +
                                 "And how do you measure your distance? F\n\n"
                                 "Using clinometer? N\n\n"
                                 "Using offsets? N\n\n"
                                 "Put the data on drive A:? Y\n\n"
                                 "With an extension of .TRV? Y\n\n"
                                 "Ya like it? Y\n");
}

TEST(InstrumentDefinitions, EachUnitSetsItsFactorAndIsShownNextTime) {
  struct Case {
    const char* keys;  // at "And how do you measure your distance? "
    float tapeFactor;
    const char* shownNext;
  };
  // The factor is feet per unit, and the letter offered next time is derived from it. A pace typed
  // as 66 therefore comes back as C, since 66 is also the factor of Gunter chains, while 2.5
  // matches no named unit and stays Q.
  const Case cases[] = {
      {"M", 3.28083f, "M"}, {"P", 16.5f, "P"},     {"C", 66, "C"},
      {"F", 1, "F"},        {"Q2.5\n", 2.5f, "Q"}, {"Q66\n", 66, "C"},
  };
  for (const Case& c : cases) {
    ProgramState state = testing::freshState();
    state.settings.tapeFactor = 7;  // a pace: shown as Q
    // First pass: the unit, then "N" at "Ya like it? Y"; second pass: Enter.
    testing::TestPlatform tp("\n\n\n" + std::string(c.keys) + "\n\n\n\nN" + std::string(9, '\n'));
    // The three leading Enters pass compass, declination and backcompass. The four after the unit
    // pass clinometer, offsets, drive and extension, which brings the N to the last question.
    instrumentDefinitions(state, tp.platform);
    EXPECT_EQ(state.settings.tapeFactor, c.tapeFactor) << c.keys;
    const std::string screen = tp.transcript();
    EXPECT_TRUE(shows(screen, std::string("distance? ") + c.keys[0])) << screen;
    // The blank line after the letter means the dialogue went on to the next question. A kept Q
    // needs no new length, so nine Enters are enough for the second pass.
    EXPECT_TRUE(shows(screen, std::string("distance? ") + c.shownNext + "\n\n")) << c.keys;
    EXPECT_EQ(shows(screen, "Length, in feet -> ? "), c.keys[0] == 'Q') << c.keys;
  }
}

TEST(InstrumentDefinitions, CompassLettersAndDeclinations) {
  ProgramState state = testing::freshState();
  // Quadrants with declination 12.5 and a backcompass; Enter throughout
  // (showing Q); gradians; Enter throughout (showing G).
  testing::TestPlatform tp("QN12.5\nYN-3\n\n\n\n\n\nN" + std::string(8, '\n') + "N" + "G" +
                           std::string(7, '\n') + "N" + std::string(9, '\n'));
  // Runs four passes. The first needs extra keys because N at a declination asks for a number, and
  // Y at the backcompass adds a declination of its own.
  instrumentDefinitions(state, tp.platform);
  EXPECT_EQ(state.settings.QZ, 0.9f);
  EXPECT_EQ(state.settings.declination, 12.5f);
  // Switching the backcompass off in a later pass does not clear its declination: the -3 from the
  // first pass is still stored.
  EXPECT_EQ(state.settings.backDeclination, -3);
  EXPECT_EQ(state.settings.backsightInUse, 0);  // later passes said no
  const std::string screen = tp.transcript();
  EXPECT_TRUE(shows(screen, "Compass declination of 0 ? N\nCompass declination ->12.5\n"));
  EXPECT_TRUE(shows(screen,
                    "Using backcompass? Y\n"
                    "Backcompass not supported. But I'll write them down on the\n"
                    "disk if you want.\n"
                    "Backcompass declination of  0 ? N\n"
                    "Backcompass declination ->-3\n"));
  // The first pass showed a declination of 0, so Q together with 12.5 can come only from the
  // second pass, where Enter was pressed and the letter came from the stored setting.
  EXPECT_TRUE(shows(screen, "compass? Q\n\nCompass declination of 12.5 ? Y"));
  EXPECT_TRUE(shows(screen, "compass? G\n\nCompass declination of 12.5 ? Y"));
}

TEST(InstrumentDefinitions, RejectedLettersAskAgain) {
  ProgramState state = testing::freshState();
  // "z" at the compass: the message, a pause, the dialogue from the top.
  // "X" at the distance: " no good" and the unit list again.
  testing::TestPlatform tp(
      "zk"
      "Q\n\nX"
      "C"
      "\n\n\n\n\n");
  // The two rejections go back by different distances. A bad compass letter restarts the dialogue
  // after a key press, here "k", while a bad distance letter repeats that question alone, so the Q
  // already given survives.
  instrumentDefinitions(state, tp.platform);
  EXPECT_EQ(state.settings.QZ, 1);
  EXPECT_EQ(state.settings.tapeFactor, 66);
  const std::string screen = tp.transcript();
  EXPECT_TRUE(
      shows(screen, "How do you prefer your compass? Z\nZ is not a choice!\nStroke my key. ¿\n" +
                        std::string(kHeading)));
  EXPECT_TRUE(shows(screen, "distance? X\nX no good\n" + std::string(kUnits) + "And how"));
}

TEST(InstrumentDefinitions, ClinometerUnitsAndCorrection) {
  struct Case {
    const char* keys;  // from "Using clinometer? " through the correction
    float clinoMode;
    float correction;
  };
  // Y is followed by a unit letter and then by the correction question, where Enter or Y keeps the
  // value and N asks for a number. In "YSN1.5", S gives mode 2 and N leads to the 1.5.
  const Case cases[] = {
      {"Y\n\n", 1, 0},       {"YD\n", 1, 0}, {"yg\n", 0.9f, 0},
      {"YSN1.5\n", 2, 1.5f}, {"YX\n", 0, 0},  // "X" asks again; Enter then takes the N shown
      {"YXYSY", 2, 0},       {"N", 0, 0},
  };
  for (const Case& c : cases) {
    ProgramState state = testing::freshState();
    testing::TestPlatform tp("\n\n\n\n" + std::string(c.keys) + "\n\n\n\n");
    instrumentDefinitions(state, tp.platform);
    EXPECT_EQ(state.settings.clinoMode, c.clinoMode) << c.keys;
    EXPECT_EQ(state.settings.clinoCorrection, c.correction) << c.keys;
    const std::string screen = tp.transcript();
    // The correction is asked for when a unit was accepted and skipped when the clinometer ends up
    // off.
    EXPECT_EQ(shows(screen, "Clinometer correction of  0 ? "), c.clinoMode != 0) << c.keys;
  }
  ProgramState state = testing::freshState();
  // One Enter more than an accepted unit would need: after the rejected X, the first one answers
  // the repeated clinometer question.
  testing::TestPlatform tp("\n\n\n\nYX\n\n\n\n\n");
  instrumentDefinitions(state, tp.platform);
  EXPECT_TRUE(shows(tp.transcript(),
                    "Using clinometer? Y\n"
                    "D = degrees [May be degrees/minutes]\n"
                    "G = gradians\n"
                    "S = semicircular protractor\n"
                    "D G S X\n"
                    "Using clinometer? N\n\n"
                    "Using offsets? N\n"));
}

TEST(InstrumentDefinitions, EnterKeepsTheClinometerUnitInUse) {
  for (float mode : {0.9f, 2.0f}) {
    ProgramState state = testing::freshState();
    state.settings.clinoMode = mode;
    // Eleven Enters: the usual nine, plus the unit and the correction, which are asked because a
    // stored mode other than 0 makes Y the default.
    testing::TestPlatform tp("\n\n\n\n\n\n\n\n\n\n\n");
    instrumentDefinitions(state, tp.platform);
    EXPECT_EQ(state.settings.clinoMode, mode);
    EXPECT_TRUE(shows(tp.transcript(), mode == 2 ? "D G S S\n" : "D G S G\n")) << mode;
  }
}

TEST(InstrumentDefinitions, OffsetsDriveAndExtension) {
  ProgramState state = testing::freshState();
  // Offsets on; drive b; extension DATA (too long, kept with Y), then
  // through again: Enter at the drive key keeps B:, extension DAT.
  testing::TestPlatform tp(
      "\n\n\n\n\nYNbNDATA\nYN"
      "\n\n\n\n\n\nN\nNDAT\n\n");
  instrumentDefinitions(state, tp.platform);
  // The first pass answered Y to offsets, but the second pass offers N again and Enter takes it.
  EXPECT_EQ(state.settings.offsetsInUse, 0);
  // The drive is a single key, raised to upper case and given its colon, so "b" becomes "B:".
  EXPECT_EQ(state.dataDrive, "B:");
  EXPECT_EQ(state.dataExtension, ".DAT");
  const std::string screen = tp.transcript();
  EXPECT_TRUE(shows(screen,
                    "Using offsets? Y\n"
                    "Offsets not supported in simple program.\n"
                    "Put the data on drive A:? N\n"
                    "Data drive ->B:\n"
                    "With an extension of .TRV? N\n"
                    "Extension ->.DATA\n"
                    "Extension too long!  .DATA\n"
                    "\aWith an extension of .DATA? Y\n"
                    "Ya like it? N\n"));
  EXPECT_TRUE(shows(screen,
                    "drive B:? N\nData drive ->B:\nWith an extension of .DATA? N\n"
                    "Extension ->.DAT\nYa like it? Y\n"));
}

TEST(InstrumentDefinitions, ExtensionLengthCountsCharactersNotBytes) {
  struct Case {
    const char* typed;
    bool tooLong;
  };
  // Three letters of two bytes each are three characters; four are too many.
  for (const Case& c :
       {Case{"\xC3\x84\xC3\x96\xC3\x9C", false}, Case{"\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", true}}) {
    ProgramState state = testing::freshState();
    // Seven Enters lead to the extension question. The last Enter is needed just for the long
    // name, which must be confirmed once more before "Ya like it?".
    testing::TestPlatform tp(std::string(7, '\n') + "N" + c.typed + "\n\n\n");
    instrumentDefinitions(state, tp.platform);
    // Length brings a warning, not a cut: the confirmed extension is stored whole, with the dot
    // put in front.
    EXPECT_EQ(state.dataExtension, std::string(".") + c.typed);
    EXPECT_EQ(shows(tp.transcript(), "Extension too long!"), c.tooLong) << c.typed;
  }
}

}  // namespace
}  // namespace travero
