// SPDX-License-Identifier: GPL-2.0-or-later
// Every text the program can hold comes back from W then R unchanged, in
// every field that holds text; texts that need no quoting are written as
// they always were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/file_name.h"
#include "datafile/read_survey_file.h"
#include "datafile/save_dialogue.h"
#include "datafile/state_file.h"
#include "platform/line_editor.h"
#include "support/survey_fixture.h"
#include "support/test_platform.h"
#include "survey/shot_entry.h"
#include "survey/shot_readings.h"
#include "survey_file/survey_reader.h"

namespace travero {
namespace {

// Texts that cannot be written as they are, and a few that can.
const std::vector<std::string>& awkwardTexts() {
  static const std::vector<std::string> texts = {
      "",
      "plain",
      "in side",
      "\"",
      "\"\"",
      "\"\"\"",
      "\"front",
      "back\"",
      "\"both\"",
      "in\"side",
      "a,b",
      ",",
      ",,",
      ",lead",
      "trail,",
      "p\"qx,y",
      "\"x,y\"",
      "a, \"b\", c",
      " ab\"c",
      " lead",
      "trail ",
      "  both  ",
      " ",
      "\tlead",
      "trail\t",
      "\t",
      " \" ",
      "\t\"\t",
      "50%",
      "%22",
      "%25\"",
      "\"%\"",
      "%\"",
      "5%,6",
      "%",
      "a\rb",
      "end\r",
      "\r",
      "\"\r",
      " x\r",
      "ctrl\x1az",
      "\x1a",
      "bell\a\x01\x7f",
      "Z\xc3\xbcrich \xe2\x80\x94 \xc3\x9f, \"\xe6\x97\xa5\"",
      "\xff\xfe odd bytes",
  };
  return texts;
}

// A state whose prefix and every text of row i are text i (names made
// unique by a suffix so that lookups stay meaningful).
ProgramState holding(const std::vector<std::string>& texts, const std::string& prefix) {
  ProgramState state = testing::freshState(static_cast<int>(texts.size()));
  state.stationPrefix = prefix;
  for (size_t i = 0; i < texts.size(); ++i) {
    StationRecord r;
    r.name = texts[i];
    r.fromName = texts[(i + 1) % texts.size()];
    r.compass = static_cast<float>(i);
    r.originalInput = texts[(i + 2) % texts.size()];
    r.remark = texts[(i + 3) % texts.size()];
    r.north = 0.5f * static_cast<float>(i);
    state.stations.append(r);
  }
  return state;
}

void expectSameTexts(const ProgramState& got, const ProgramState& want) {
  EXPECT_EQ(got.stationPrefix, want.stationPrefix);
  ASSERT_EQ(got.stationCount(), want.stationCount());
  for (int i = 0; i < want.stationCount(); ++i) {
    const StationRow g = got.stations.row(i);
    const StationRow w = want.stations.row(i);
    SCOPED_TRACE("row " + std::to_string(i) + " |" + std::string(w.name) + "|");
    EXPECT_EQ(g.name, w.name);
    EXPECT_EQ(g.fromName, w.fromName);
    EXPECT_EQ(g.originalInput, w.originalInput);
    EXPECT_EQ(g.remark, w.remark);
    EXPECT_EQ(g.compass, w.compass);  // still in step
    EXPECT_EQ(g.north, w.north);
  }
}

// Through the commands themselves, on a drive that gives a few bytes a read.
TEST(TextRoundTrip, EveryTextComesBackFromWriteThenRead) {
  for (const std::string& prefix : awkwardTexts()) {
    SCOPED_TRACE("prefix |" + prefix + "|");
    ProgramState written = holding(awkwardTexts(), prefix);
    testing::TestPlatform tp("s\n");
    ASSERT_TRUE(writeSurveyFile(written, tp.platform, DataFileName{"A:", "s.TRV"}));
    ProgramState read = testing::freshState(static_cast<int>(awkwardTexts().size()));
    readSurveyFile(read, tp.platform);
    // Nothing said: no record was cut short, none left out.
    EXPECT_EQ(tp.transcript(),
              "TRAVERO1 - preliminary land survey reduction\n"
              "Default drive is A:  Default extension is .TRV\n"
              "Read which file? s\n");
    expectSameTexts(read, written);
    // And written again, the file is the same byte for byte.
    EXPECT_EQ(surveyFileText(read), tp.drives.files["A:"]["s.TRV"]);
  }
}

// The longest texts the dialogues can make: a prefix, a name and a remark
// typed longer than a line holds, and a shot whose readings were retyped
// at length again and again (each rejected, each at every prompt that
// records it). W writes nothing that R refuses, and the shot after them is
// read back too.
TEST(TextRoundTrip, TheLongestTextsTheDialoguesMakeComeBackFromWriteThenRead) {
  ProgramState written = testing::freshState();
  written.settings.backsightInUse = 1;
  written.settings.offsetsInUse = 1;
  written.settings.clinoMode = 1;
  written.stations.append(testing::station("A", 0, 0));
  written.lastStation = "A";
  const std::string tooLong(kLongestLine + 5000, '9');         // a reading out of every range
  std::string keys = "N" + tooLong + "\n" + tooLong + "\n\n";  // prefix, TO, FROM A
  for (int i = 0; i < 70; ++i) keys += tooLong + "\n";         // compass out of range
  keys += "10\n" + tooLong + "\n-" + tooLong + "\n";           // back, tape below 0
  keys += "10\n\n5\n" + tooLong + "\n";                        // inclination out of range
  for (int i = 0; i < 70; ++i) keys += tooLong + "\n";
  keys += "5\n" + tooLong + "\n" + tooLong + "\n";  // offset, remark
  keys += "B\n\n20\n\n30\n2\n\nlast\n\n";           // the next shot, then no TO name
  testing::TestPlatform tp(keys + "s\n");
  shootStations(written, tp.platform);
  ASSERT_EQ(written.stationCount(), 3);
  const StationRow longest = written.stations.row(1);
  EXPECT_EQ(longest.name.size(), 2 * kLongestLine);  // prefix and name, each cut
  EXPECT_EQ(longest.remark.size(), kLongestLine);
  // What was typed first, as far as the record has room, and every reply
  // short enough to fit after it: the readings taken among them.
  const std::string item = " c" + tooLong.substr(0, kLongestLine);
  EXPECT_TRUE(longest.originalInput == item + item + item + " c10 c10 b t5 i5");
  EXPECT_LE(longest.originalInput.size(), kLongestOriginalInput);

  ASSERT_TRUE(writeSurveyFile(written, tp.platform, DataFileName{"A:", "s.TRV"}));
  ProgramState read = testing::freshState();
  readSurveyFile(read, tp.platform);
  EXPECT_TRUE(tp.transcript().ends_with("Read which file? s\n"));  // nothing more said
  EXPECT_TRUE(read.stationPrefix == written.stationPrefix);
  ASSERT_EQ(read.stationCount(), written.stationCount());
  for (int i = 0; i < written.stationCount(); ++i) {
    const StationRow g = read.stations.row(i);
    const StationRow w = written.stations.row(i);
    // (Compared as truths: a failure would print every byte.)
    EXPECT_TRUE(g.name == w.name && g.fromName == w.fromName) << "row " << i;
    EXPECT_TRUE(g.originalInput == w.originalInput && g.remark == w.remark) << "row " << i;
  }
}

// A text longer than the reader's buffer, full of what needs escaping.
TEST(TextRoundTrip, TextsLongerThanTheReadersBuffer) {
  std::string longText;
  while (longText.size() < 200000) longText += " \"quoted\", 100% ";
  ProgramState written = holding({longText, "x", longText + "\""}, longText);
  ParsedSurvey parsed = parseSurveyFile(surveyFileText(written));
  ASSERT_TRUE(parsed.headerComplete);
  ASSERT_EQ(parsed.records.size(), 3u);
  EXPECT_FALSE(parsed.endedInsideRecord);
  // (Compared as truths: a failure would print every byte.)
  EXPECT_TRUE(parsed.header.stationPrefix == longText);
  EXPECT_TRUE(parsed.records[0].name == longText);
  EXPECT_TRUE(parsed.records[1].fromName == longText + "\"");
  EXPECT_TRUE(parsed.records[2].name == longText + "\"");
  EXPECT_TRUE(parsed.records[2].remark == longText + "\"");
  EXPECT_TRUE(parsed.records[1].originalInput == longText);
}

// The three forms: as held, between quotes, escaped.
TEST(TextRoundTrip, EachTextTakesTheFirstFormThatReadsBack) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"say\"so", "say\"so"},  // a quote inside reads back as it is
      {"50%", "50%"},
      {"a,b", "\"a,b\""},
      {" lead", "\" lead\""},
      {"trail\t", "\"trail\t\""},
      {"100%, more", "\"100%, more\""},
      {"p\"qx,y", "\"p%22qx,y\"%"},
      {" ab\"c", "\" ab%22c\"%"},
      {"\"front", "\"%22front\"%"},
      {"\"", "\"%22\"%"},
      {"5%,\"", "\"5%25,%22\"%"},
  };
  for (const Case& c : cases) EXPECT_EQ(fileTextItem(c.text), c.written) << c.text;
}

// A file without such texts is the format as it always was; and what older
// writers put in a file reads as it always did.
TEST(TextRoundTrip, FilesOfPlainTextsAndOlderFilesAreUnchanged) {
  ProgramState state = testing::freshState();
  state.stationPrefix = "job";
  state.stations.append({"A1", "A1", 0, 0, 0, " c0 t0", 0, 0, 100, 200, "oak, \"big\" one"});
  state.stations.append({"B 2", "A1", 90, 50, 0, " c90 t50", 0, 50, 100, 250, ""});
  std::string text = surveyFileText(state);
  EXPECT_NE(text.find("\r\nA1\r\nA1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\noak, \"big\" one\r\nB 2\r\nA1\r\n"), std::string::npos);
  EXPECT_EQ(text.find('%'), std::string::npos);

  // Lines an older writer made for texts that read back: the same now.
  const char* header =
      "Data for TRAVERO\r\n\" job, north \"\r\n 0 \r\n 0 \r\n 0 \r\n\r\n 1 \r\n 0 \r\n 0 \r\n"
      " 0 \r\n 0 \r\n 0 \r\nx\\y\\z\\w\r\n";
  std::string old = std::string(header) +
                    "\"a, b\"\r\n  spaced  \r\n 1 \r\n 2 \r\n 3 \r\n c1\r\n 4 \r\n 5 \r\n 6 \r\n"
                    " 7 \r\n 0 \r\n 0 \r\n100%\r\n"
                    "\"%22\"\r\n50%\r\n 1 \r\n 2 \r\n 3 \r\n\r\n 4 \r\n 5 \r\n 6 \r\n 7 \r\n"
                    " 0 \r\n 0 \r\n\r\n";
  ParsedSurvey parsed = parseSurveyFile(old);
  ASSERT_EQ(parsed.records.size(), 2u);
  EXPECT_EQ(parsed.header.stationPrefix, " job, north ");
  EXPECT_EQ(parsed.records[0].name, "a, b");
  EXPECT_EQ(parsed.records[0].fromName, "spaced");
  EXPECT_EQ(parsed.records[0].remark, "100%");
  EXPECT_EQ(parsed.records[1].name, "%22");  // no mark after the quote: as it stands
  EXPECT_EQ(parsed.records[1].fromName, "50%");
}

}  // namespace
}  // namespace travero
