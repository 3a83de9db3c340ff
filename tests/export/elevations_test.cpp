// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/elevations.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "export/export_survey.h"
#include "export/shot_legs.h"
#include "export_fixture.h"

namespace travero {
namespace {

using testing::assigned;
using testing::reduced;
using testing::shot;

// A survey worked by hand. The sines are of 30 degrees (0.5), 90 and -90.
TEST(Elevations, FollowTheFirstMatchInTableOrder) {
  StationRows records = {
      assigned("A1", 0, 0),                        // 0: given 100
      reduced(shot("B", "A1", 0, 100, 30, 0, 0)),  // 1: 100 + 50
      reduced(shot("C", "B", 0, 20, -90, 0, 0)),   // 2: 150 - 20
      reduced(shot("D", "E", 0, 10, 30, 0, 0)),    // 3: E stands later, a shot: 0 + 5
      reduced(shot("E", "C", 0, 10, 0, 0, 0)),     // 4: 130
      reduced(shot("F", "Z", 0, 4, 30, 0, 0)),     // 5: no Z: 0 + 2
      reduced(shot("G", "H", 0, 2, 90, 0, 0)),     // 6: H stands later, assigned, given 7: 7 + 2
      assigned("H", 0, 0),                         // 7: given 7
      reduced(shot("B", "C", 0, 5, 0, 0, 0)),      // 8: a second B: 130
      reduced(shot("I", "B", 0, 6, 30, 0, 0)),     // 9: the first B: 150 + 3
      reduced(shot("PX", "B", 0, 0, 0, 0, 0)),     // 10: 150
      reduced(shot("J", "`X", 0, 2, 30, 0, 0)),    // 11: a stored name as it stands, no `X: 0 + 1
      assigned("K", 0, 0),                         // 12: none given: 0
      assigned("`Y", 0, 0),                        // 13: 0
      reduced(shot("L", "`Y", 0, 2, 30, 0, 0)),    // 14: `Y itself, not PY: 0 + 1
  };
  SurveyHeader header;
  header.stationPrefix = "P";
  ExportSurvey survey = buildExportSurvey(header, records);
  deriveLegs(survey.stations, 0);
  std::vector<std::string> warnings = deriveElevations(survey.stations, {{0, 100}, {7, 7}});

  const float expected[] = {100, 150, 130, 5, 130, 2, 9, 7, 130, 153, 150, 1, 0, 0, 1};
  ASSERT_EQ(survey.stations.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_NEAR(survey.stations[i].elevation, expected[i], 1e-4) << "record " << i + 1;
  }
  EXPECT_EQ(survey.stations[9].fromRow, 1);
  EXPECT_EQ(survey.stations[11].kind, StationKind::kFromMissing);
  EXPECT_EQ(survey.stations[14].fromRow, 13);
  // A name typed on the command line has the prefix for its back-quote.
  EXPECT_EQ(survey.findTyped("`X"), 10);
  EXPECT_EQ(survey.find("`X"), -1);
  EXPECT_EQ(survey.stations[5].kind, StationKind::kFromMissing);
  EXPECT_EQ(survey.stations[8].kind, StationKind::kShot);
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_EQ(warnings[0],
            "station D (record 4): its FROM station E stands later, in record 5, so its elevation "
            "is reckoned from that station's as known here");
  EXPECT_EQ(warnings[1],
            "station F (record 6): its FROM station Z is not in the file, so its elevation is "
            "reckoned from 0");
  EXPECT_NE(warnings[2].find("station G (record 7)"), std::string::npos);
  EXPECT_EQ(warnings[3],
            "station J (record 12): its FROM station `X is not in the file, so its elevation is "
            "reckoned from 0");
}

TEST(Elevations, AStationOfTheSameNameAsItsFromIsAShotWhenAnEarlierOneBearsIt) {
  // The program's lookup finds the earlier X, so the later X is shot from it.
  StationRows records = {assigned("X", 0, 0), reduced(shot("X", "X", 0, 10, 30, 0, 0))};
  ExportSurvey survey = buildExportSurvey(SurveyHeader{}, records);
  deriveLegs(survey.stations, 0);
  std::vector<std::string> warnings = deriveElevations(survey.stations, {{0, 1}});
  EXPECT_EQ(survey.stations[1].kind, StationKind::kShot);
  EXPECT_FLOAT_EQ(survey.stations[1].elevation, 6);
  EXPECT_TRUE(warnings.empty());
}

TEST(Elevations, StayWithinSinglePrecision) {
  StationRows records = {assigned("A", 0, 0), reduced(shot("B", "A", 0, 3e38f, 90, 0, 0)),
                         reduced(shot("C", "B", 0, 3e38f, 90, 0, 0))};
  ExportSurvey survey = buildExportSurvey(SurveyHeader{}, records);
  deriveLegs(survey.stations, 0);
  deriveElevations(survey.stations, {});
  EXPECT_FLOAT_EQ(survey.stations[2].elevation, FLT_MAX);
}

}  // namespace
}  // namespace travero
