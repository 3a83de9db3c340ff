// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/shot_legs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "export_fixture.h"

namespace travero {
namespace {

using testing::assigned;
using testing::reduced;
using testing::shot;

InstrumentSettings settingsOf(float declination, float correction) {
  InstrumentSettings s;
  s.declination = declination;
  s.clinoCorrection = correction;
  return s;
}

// The deltas a leg gives, in double precision.
void expectLegGivesDeltas(const ExportStation& s) {
  const double radians = std::numbers::pi / 180;
  const double horizontal = s.leg.tape * std::cos(s.leg.clino * radians);
  EXPECT_NEAR(horizontal * std::cos(s.leg.bearing * radians), s.deltaNorth, 2e-4) << s.nameText;
  EXPECT_NEAR(horizontal * std::sin(s.leg.bearing * radians), s.deltaEast, 2e-4) << s.nameText;
}

// Each case: the settings the shots were reduced with (the first three
// shots and the last may differ), the file's declination, and what must be
// found.
TEST(ShotLegs, FindTheSettingsThatGiveTheDeltasAndFollowTheDeltasElsewhere) {
  struct Case {
    const char* what;
    InstrumentSettings first;  // the first three shots
    InstrumentSettings last;   // the fourth
    float fileDeclination;
    float declination;
    float correction;
    int unlike;
  };
  const Case cases[] = {
      {"the file's declination, no correction", settingsOf(2.5, 0), settingsOf(2.5, 0), 2.5, 2.5, 0,
       0},
      {"a declination given after every shot", settingsOf(0, 0), settingsOf(0, 0), 10, 0, 0, 0},
      {"a declination given after three shots", settingsOf(0, 0), settingsOf(10, 0), 10, 0, 0, 1},
      {"a correction the file does not keep", settingsOf(-3.25, 2), settingsOf(-3.25, 2), -3.25,
       -3.25, 2, 0},
      {"a declination of minutes, and a correction", settingsOf(10.21667f, -1.5f),
       settingsOf(10.21667f, -1.5f), 0, 10.21667f, -1.5f, 0},
  };
  for (const Case& c : cases) {
    StationRows records = {
        assigned("A", 0, 0),
        reduced(shot("B", "A", 40, 150, 10), c.first),
        reduced(shot("C", "B", 130, 120, -12), c.first),
        reduced(shot("D", "C", 220, 90, 25), c.first),
        reduced(shot("E", "D", 310, 60, -4), c.last),
    };
    ExportSurvey survey = buildExportSurvey(SurveyHeader{}, records);
    const ReductionSettings found = deriveLegs(survey.stations, c.fileDeclination);
    EXPECT_NEAR(found.declination, c.declination, 1e-4) << c.what;
    EXPECT_NEAR(found.clinoCorrection, c.correction, 1e-4) << c.what;
    EXPECT_EQ(found.unlikeShots, c.unlike) << c.what;
    for (size_t i = 1; i < survey.stations.size(); ++i) {
      const ExportStation& s = survey.stations[i];
      expectLegGivesDeltas(s);
      EXPECT_EQ(s.readingsGiveLeg, i < 4 || c.unlike == 0) << c.what << " " << s.nameText;
      // Every shot was typed with a real inclination: the derived one is
      // the inclination the program used, to what the deltas keep.
      EXPECT_NEAR(s.leg.clino, s.clino - c.first.clinoCorrection, 2e-3) << c.what << s.nameText;
      EXPECT_NEAR(s.leg.tape, s.tape, 1e-3) << c.what << s.nameText;
    }
  }
}

// A tape edited without recalculating: the horizontal of the deltas stays,
// and the inclination comes from it over the new tape; where the horizontal
// is the longer, the leg is level and as long as the horizontal.
TEST(ShotLegs, AnEditedTapeFollowsTheDeltasAndIsClamped) {
  StationRecord longer = reduced(shot("B", "A", 0, 100, 0));
  longer.tape = 200;
  StationRecord shorter = reduced(shot("C", "B", 90, 100, -30));
  shorter.tape = 50;
  StationRecord down = reduced(shot("D", "C", 180, 100, -10));
  down.tape = 200;
  StationRows records = {assigned("A", 0, 0), longer, shorter, down,
                         reduced(shot("E", "D", 45, 10, 0))};
  ExportSurvey survey = buildExportSurvey(SurveyHeader{}, records);
  EXPECT_EQ(deriveLegs(survey.stations, 0).unlikeShots, 3);
  const ExportStation& b = survey.stations[1];
  EXPECT_NEAR(b.leg.clino, 60, 1e-4);  // cos 60 = 100 / 200
  EXPECT_NEAR(b.leg.tape, 200, 1e-3);
  const ExportStation& c = survey.stations[2];
  EXPECT_FLOAT_EQ(c.leg.clino, 0);  // the horizontal, 86.6, exceeds the tape
  EXPECT_NEAR(c.leg.tape, 86.6025, 1e-3);
  EXPECT_NEAR(c.leg.bearing, 90, 1e-4);
  const ExportStation& d = survey.stations[3];
  EXPECT_LT(d.leg.clino, -50);  // downwards, as typed
  EXPECT_NEAR(d.leg.bearing, 180, 1e-4);
  for (size_t i = 1; i < 5; ++i) expectLegGivesDeltas(survey.stations[i]);
  EXPECT_TRUE(survey.stations[4].readingsGiveLeg);
}

// Assigned stations have no leg; a tape of 0 gives deltas of 0 under any
// settings.
TEST(ShotLegs, AssignedStationsAndEmptyShotsAreNoEvidence) {
  StationRows records = {assigned("A", 5, 5), reduced(shot("B", "A", 33, 0, 12)),
                         assigned("A", 9, 9)};
  ExportSurvey survey = buildExportSurvey(SurveyHeader{}, records);
  const ReductionSettings found = deriveLegs(survey.stations, 7);
  EXPECT_EQ(found.declination, 7);
  EXPECT_EQ(found.clinoCorrection, 0);
  EXPECT_EQ(found.unlikeShots, 0);
  EXPECT_EQ(survey.stations[2].kind, StationKind::kAssigned);
  EXPECT_EQ(survey.stations[1].leg.bearing, 26);
}

}  // namespace
}  // namespace travero
