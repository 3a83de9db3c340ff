#include "datafile/read_survey_file.h"

#include <gtest/gtest.h>

#include <string>

#include "datafile/state_file.h"
#include "support/test_platform.h"

namespace travero {
namespace {

constexpr const char* kDefaults = "Default drive is A:  Default extension is .TRV\n";

// A survey of `count` stations under prefix "job" with declination 2.5.
std::string surveyText(int count, const std::string& first = "F") {
  ProgramState source = testing::freshState(count);
  source.stationPrefix = "job";
  source.settings.declination = 2.5f;
  source.settings.tapeFactor = 3.28083f;
  for (int i = 0; i < count; ++i) {
    source.stations.append({first + std::to_string(i + 1), i == 0 ? "" : first + std::to_string(i),
                            float(i), 10, 0, " c" + std::to_string(i) + " t10", 1, 2,
                            float(100 + i), float(200 + i), "remark, " + std::to_string(i)});
  }
  return surveyFileText(source);
}

// A program whose table already holds station X, and drive A: with files.
struct Reading {
  explicit Reading(std::string keys, int capacity = 100) : tp(std::move(keys)) {
    state = testing::freshState(capacity);
    state.stations.append({"X", "", 0, 0, 0, "", 0, 0, 5, 6, ""});
    state.lastStation = "X";
    state.settings.QZ = 1;
    tp.drives.files["A:"]["survey.TRV"] = surveyText(3);
    tp.drives.files["A:"]["notes.txt"] = "not a survey\r\n";
  }
  testing::TestPlatform tp;
  ProgramState state;
};

TEST(ReadSurveyFile, AppendsAfterTheRowsInUseAndTakesTheHeader) {
  Reading r("SURVEY\n");  // the name differs only in case
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_EQ(r.tp.transcript(), std::string(kDefaults) + "Read which file? SURVEY\n");
  ASSERT_EQ(r.state.stationCount(), 4);
  EXPECT_EQ(r.state.stations.row(0).name, "X");
  EXPECT_EQ(r.state.stations.row(1).name, "F1");
  EXPECT_EQ(r.state.stations.row(3).fromName, "F2");
  EXPECT_EQ(r.state.stations.row(3).originalInput, " c2 t10");
  EXPECT_EQ(r.state.stations.row(3).remark, "remark, 2");
  EXPECT_EQ(r.state.stations.row(3).north, 102);  // as stored, not recomputed
  EXPECT_EQ(r.state.stations.find("F2"), 2);
  EXPECT_EQ(r.state.stationPrefix, "job");
  EXPECT_EQ(r.state.settings.declination, 2.5f);
  EXPECT_EQ(r.state.settings.tapeFactor, 3.28083f);
  EXPECT_EQ(r.state.settings.QZ, 1);  // not in the file
  EXPECT_EQ(r.state.lastStation, "X");
}

TEST(ReadSurveyFile, ReadTwiceHoldsEveryStationTwice) {
  Reading r("survey\n");
  readSurveyFile(r.state, r.tp.platform);
  r.tp.keyboard = MemoryKeyboard("survey\n");
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_EQ(r.state.stationCount(), 7);
  EXPECT_EQ(r.state.stations.row(6).name, "F3");
  EXPECT_EQ(r.state.stations.find("F3"), 3);  // the first copy
}

TEST(ReadSurveyFile, AHeaderAloneChangesOnlyTheSettings) {
  Reading r("empty\n");
  r.tp.drives.files["A:"]["empty.TRV"] = surveyText(0);
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_EQ(r.state.stationCount(), 1);
  EXPECT_EQ(r.state.stationPrefix, "job");
}

TEST(ReadSurveyFile, AnEmptyNameListsTheDrive) {
  Reading r("\nk");
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_EQ(r.tp.transcript(), std::string(kDefaults) +
                                   "Read which file?\n"
                                   "Directory of A: A:\\\n"
                                   "notes.txt     survey.TRV\n"
                                   " 362496 Bytes free\n"
                                   "Stroke my key. ¿\n");
  EXPECT_EQ(r.state.stationCount(), 1);
}

TEST(ReadSurveyFile, AMissingFileListsTheDataFilesAndAsksAgain) {
  Reading r("nosuch\nkb:x.dat\nkA:survey.trv\n");
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_EQ(r.tp.transcript(), std::string(kDefaults) +
                                   "Read which file? nosuch\n"
                                   "AIN'T NO A:nosuch.TRV HERE!\n"
                                   "Directory of A: A:\\\n"
                                   "survey.TRV\n"
                                   " 362496 Bytes free\n"
                                   "Stroke my key. ¿\n" +
                                   kDefaults +
                                   "Read which file? b:x.dat\n"
                                   "Youse ain't got no b: drive nowheres\n"
                                   "Stroke my key. ¿\n"
                                   "Default drive is b:  Default extension is .dat\n"
                                   "Read which file? A:survey.trv\n");
  EXPECT_EQ(r.state.stationCount(), 4);
  EXPECT_EQ(r.state.dataDrive, "A:");
  EXPECT_EQ(r.state.dataExtension, ".trv");
}

TEST(ReadSurveyFile, OtherFailuresAreReportedAndLoseNothing) {
  Reading r("survey\n");
  r.tp.drives.readFailure = "Input/output error";
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_EQ(r.tp.transcript(), std::string(kDefaults) +
                                   "Read which file? survey\n"
                                   "Now what?\n"
                                   "Can't read A:survey.TRV: Input/output error\n");
  EXPECT_EQ(r.state.stationCount(), 1);
  EXPECT_EQ(r.state.stationPrefix, "prefix");
}

TEST(ReadSurveyFile, AFileEndingInsideARecordKeepsTheCompleteOnes) {
  Reading r("cut\n");
  std::string text = surveyText(3);
  r.tp.drives.files["A:"]["cut.TRV"] = text.substr(0, text.size() - 20);
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_EQ(r.tp.transcript(),
            std::string(kDefaults) +
                "Read which file? cut\n"
                "Read 2 stations; the file ended inside a record, which I dropped.\n");
  EXPECT_EQ(r.state.stationCount(), 3);
  EXPECT_EQ(r.state.stations.row(2).name, "F2");
}

TEST(ReadSurveyFile, AFileEndingInsideItsHeaderChangesNothing) {
  Reading r("cut\n");
  r.tp.drives.files["A:"]["cut.TRV"] = surveyText(3).substr(0, 40);
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_NE(r.tp.transcript().find(
                "Read 0 stations; the file ended inside its header, so I took nothing.\n"),
            std::string::npos);
  EXPECT_EQ(r.state.stationCount(), 1);
  EXPECT_EQ(r.state.stationPrefix, "prefix");
}

TEST(ReadSurveyFile, StopsAtTheLastRowAndSaysWhatDidNotFit) {
  Reading r("survey\n", 2);  // rows 0..2: X and two more
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_EQ(r.tp.transcript(), std::string(kDefaults) +
                                   "Read which file? survey\n"
                                   "Read 2 stations; 1 more did not fit in the table.\n");
  EXPECT_EQ(r.state.stationCount(), 3);
  EXPECT_TRUE(r.state.stations.full());
  EXPECT_EQ(r.state.stations.row(2).name, "F2");
}

TEST(ReadSurveyFile, FullAndCutShortAreToldTogether) {
  Reading r("cut\n", 1);
  std::string text = surveyText(3);
  r.tp.drives.files["A:"]["cut.TRV"] = text.substr(0, text.size() - 20);
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_NE(r.tp.transcript().find(
                "Read 1 station; 1 more did not fit; the file ended inside a record.\n"),
            std::string::npos);
  EXPECT_EQ(r.state.stationCount(), 2);
}

}  // namespace
}  // namespace travero
