// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile/read_survey_file.h"

#include <gtest/gtest.h>

#include <string>

#include "datafile/state_file.h"
#include "support/piece_source.h"
#include "support/test_platform.h"

namespace travero {
namespace {

// Checks how a survey file gets from a typed name into the station table. The survey texts come
// from surveyFileText, filled from a state built here, and are stored whole, cut short or
// lengthened. Most tests run readSurveyFile on scripted keys and drives in memory, then compare
// the dialogue and the state left behind; one feeds loadSurvey from a byte source directly. The
// rule throughout is that a break inside the header leaves the state as it was, while a break
// inside a record costs that record and what follows it.
constexpr const char* kDefaults = "Default drive is A:  Default extension is .TRV\n";

// A survey of `count` stations under prefix "job" with declination 2.5.
std::string surveyText(int count, const std::string& first = "F") {
  ProgramState source = testing::freshState(count);
  source.stationPrefix = "job";
  source.settings.declination = 2.5f;
  source.settings.tapeFactor = 3.28083f;
  // Stations form a chain: F1 has no station before it, F2 comes from F1, F3 from F2. The numbers
  // grow with i, so a row read into the wrong place shows. The remark holds a comma to prove that
  // it comes back in one piece.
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
    // The station prefix is not set here. A test that finds "prefix" afterwards therefore knows
    // that the header was not taken, and one that finds "job" knows that it was.
    state = testing::freshState(capacity);
    // X takes row 0, so station Fn of the file lands in row n and the counts below are one more
    // than the stations read.
    state.stations.append({"X", "", 0, 0, 0, "", 0, 0, 5, 6, ""});
    state.lastStation = "X";
    state.settings.QZ = 1;
    tp.drives.files["A:"]["survey.TRV"] = surveyText(3);
    // The other extension tells the two listings apart: an empty name lists this file too, a
    // missing file lists survey.TRV without it.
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
  // Reading does not move the last station, although F3 is now the last row.
  EXPECT_EQ(r.state.lastStation, "X");
}

TEST(ReadSurveyFile, ReadTwiceHoldsEveryStationTwice) {
  Reading r("survey\n");
  readSurveyFile(r.state, r.tp.platform);
  // The first reading used up its keys, so the second needs a keyboard of its own.
  r.tp.keyboard = MemoryKeyboard("survey\n");
  readSurveyFile(r.state, r.tp.platform);
  // X and twice three stations: 1 + 3 + 3 = 7, with the second F3 in row 6. Names already in the
  // table are neither refused nor replaced.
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
  // The first key is Enter for the empty name, and the k answers "Stroke my key". The dialogue
  // then ends without asking for a name again.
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
  // The keys in order: a name that is not there, k to go on, a drive that is not there, k again,
  // and a name that is found. The defaults line is shown anew before each question, and the third
  // one already has b: and .dat, so a name that fails still sets the defaults.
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
  // The default keeps the case as typed, although the file found is stored as survey.TRV.
  EXPECT_EQ(r.state.dataExtension, ".trv");
}

TEST(ReadSurveyFile, OtherFailuresAreReportedAndLoseNothing) {
  Reading r("survey\n");
  // Unlike a missing file, this failure ends the dialogue: no listing, no key to stroke and no
  // second question, so the keys hold just the one name.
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
  // Twenty bytes off the end break the third record and leave the second whole. With X that makes
  // 1 + 2 = 3 rows.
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
  // Forty bytes end inside the header. It is taken as a whole or not at all, so the prefix must
  // still be the old one.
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
  // F1 and F2 fill rows 1 and 2, and F3 is the one that did not fit. It is still read after the
  // table is full, or it could not be counted.
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_EQ(r.tp.transcript(), std::string(kDefaults) +
                                   "Read which file? survey\n"
                                   "Read 2 stations; 1 more did not fit in the table.\n");
  EXPECT_EQ(r.state.stationCount(), 3);
  EXPECT_TRUE(r.state.stations.full());
  EXPECT_EQ(r.state.stations.row(2).name, "F2");
}

TEST(ReadSurveyFile, FullAndCutShortAreToldTogether) {
  // Capacity 1 gives rows 0 and 1, so beside X there is room for F1 alone. F2 is complete but does
  // not fit, and F3 is cut off and not counted: "1 more", not 2.
  Reading r("cut\n", 1);
  std::string text = surveyText(3);
  r.tp.drives.files["A:"]["cut.TRV"] = text.substr(0, text.size() - 20);
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_NE(r.tp.transcript().find(
                "Read 1 station; 1 more did not fit; the file ended inside a record.\n"),
            std::string::npos);
  EXPECT_EQ(r.state.stationCount(), 2);
}

// A survey of three stations whose second remark (line 39 of the file) is
// `remark`, with CR LF line ends or LF alone.
std::string withRemark(const std::string& remark, bool crLf) {
  ProgramState source = testing::freshState();
  source.stationPrefix = "job";
  source.stations.append({"F1", "", 0, 10, 0, " c0 t10", 10, 0, 10, 0, ""});
  source.stations.append({"F2", "F1", 0, 10, 0, " c0 t10", 10, 0, 20, 0, remark});
  source.stations.append({"F3", "F2", 0, 10, 0, " c0 t10", 10, 0, 30, 0, ""});
  std::string text = surveyFileText(source);
  if (!crLf) {
    std::string lf;
    for (char c : text) {
      if (c != '\r') lf += c;
    }
    text = lf;
  }
  return text;
}

// A line holds up to 1 MiB, its line end not counted; a byte more stops
// the reading there, as a file cut short does: the stations before it
// stay, the one it is in goes. In pieces of every size, so that the limit
// and a CR just past it fall on the edge of a piece too.
TEST(ReadSurveyFile, ALineOfMoreThanOneMebibyteStopsTheReadingThere) {
  constexpr size_t kLimit = kLongestFileLine;
  // F1 is the one station read. F2 goes because its remark is the long line, and F3 is not reached
  // although it is complete.
  const std::string refused =
      "Read 1 station; line 39 is longer than 1 MiB, so I read no further.\n";
  struct Case {
    std::string remark;
    bool crLf;
    bool whole;
  };
  // In the last row a CR stands just past the limit, but x follows it and not LF. That CR is part
  // of the line and no line end, so the line has two bytes too many and is refused.
  const Case cases[] = {
      {std::string(kLimit, 'r'), true, true},          {std::string(kLimit, 'r'), false, true},
      {std::string(kLimit + 1, 'r'), true, false},     {std::string(kLimit + 1, 'r'), false, false},
      {std::string(kLimit, 'r') + "\r", false, true},  // a CR LF of a line of the limit
      {std::string(kLimit, 'r') + "\rx", true, false},
  };
  for (const Case& c : cases) {
    const std::string text = withRemark(c.remark, c.crLf);
    // The same text must give the same result however it is divided: in scraps of 3 bytes, in
    // blocks, in a piece just over the limit, and all at once.
    for (size_t piece : {size_t{3}, size_t{4096}, kLimit + 1, text.size()}) {
      SCOPED_TRACE(::testing::Message()
                   << c.remark.size() << (c.crLf ? " CR LF " : " LF ") << piece);
      testing::TestPlatform tp;
      ProgramState state = testing::freshState();
      testing::PieceSource source(text, piece);
      // A line that is too long is no failed status: loadSurvey returns ok both ways, and the
      // message on the console is what tells them apart.
      EXPECT_TRUE(loadSurvey(source, state, tp.console).ok());
      EXPECT_EQ(tp.transcript(), c.whole ? "" : refused);
      ASSERT_EQ(state.stationCount(), c.whole ? 3 : 1);
      // The header was complete before the long line came, so its prefix is taken even when the
      // reading stops.
      EXPECT_EQ(state.stationPrefix, "job");
      if (c.whole) {
        // Exactly the limit: the line end must not be counted as part of the remark.
        EXPECT_EQ(state.stations.row(1).remark.size(), kLimit);
      }
    }
  }
}

TEST(ReadSurveyFile, ALineOfMoreThanOneMebibyteInTheHeaderTakesNothing) {
  Reading r("long\n");
  std::string text = surveyText(3);
  text.replace(text.find("job"), 3, std::string(kLongestFileLine + 1, 'j'));  // the prefix
  r.tp.drives.files["A:"]["long.TRV"] = text;
  readSurveyFile(r.state, r.tp.platform);
  EXPECT_EQ(r.tp.transcript(),
            std::string(kDefaults) +
                "Read which file? long\n"
                "Read 0 stations; line 2 is longer than 1 MiB, so I took nothing.\n");
  EXPECT_EQ(r.state.stationCount(), 1);
  EXPECT_EQ(r.state.stationPrefix, "prefix");
}

}  // namespace
}  // namespace travero
