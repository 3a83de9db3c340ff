// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey_file/survey_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "datafile/state_file.h"
#include "support/number_sample.h"
#include "support/piece_source.h"
#include "support/reference_numbers.h"
#include "support/test_platform.h"
#include "survey_file/file_values.h"
#include "survey_file/survey_reader.h"

namespace travero {
namespace {

// The lines of a file; every line must end with CR LF.
std::vector<std::string> crlfLines(const std::string& text) {
  // Splits at CR LF only. A text that ends in CR LF leaves start equal to its size, so no empty
  // last entry is added: "a\r\nb\r\n" gives two lines, and an empty text gives none.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    // EXPECT, not ASSERT: a fatal googletest assertion returns without a value, which a function
    // returning a vector can't do. The break below ends the loop instead; without it npos + 2
    // would wrap round to 1 and the search would start over.
    EXPECT_NE(end, std::string::npos) << "a line without CR LF at byte " << start;
    if (end == std::string::npos) break;
    std::string line = text.substr(start, end - start);
    EXPECT_EQ(line.find('\n'), std::string::npos) << "a bare LF in |" << line << "|";
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

TEST(SurveyFormat, AnEmptyTableGivesTheThirteenHeaderLines) {
  ProgramState state = testing::freshState();
  // The sixth line is empty and the seventh is 1, the tape factor of a fresh state. The last line
  // closes the header, so with no stations nothing may follow it.
  EXPECT_EQ(surveyFileText(state),
            "Data for TRAVERO\r\n"
            "prefix\r\n"
            " 0 \r\n"
            " 0 \r\n"
            " 0 \r\n"
            "\r\n"
            " 1 \r\n"
            " 0 \r\n"
            " 0 \r\n"
            " 0 \r\n"
            " 0 \r\n"
            " 0 \r\n"
            "TRAVERO1\\The TRAVERO project\\see README.md\\see README.md\r\n");
}

// Number text keeps a blank in front where a minus sign would stand and one behind, and drops the
// zero before the point: -2.5 gives "-2.5 ", 3.28083 gives " 3.28083 " and 0.9 gives " .9 ".
TEST(SurveyFormat, HeaderCarriesTheSettingsInTheirPlaces) {
  ProgramState state = testing::freshState();
  state.stationPrefix = "job7-";
  state.settings.declination = -2.5f;
  state.settings.backsightInUse = 1;
  state.settings.reservedSetting1 = 3;
  state.settings.tapeFactor = 3.28083f;
  state.settings.clinoMode = 0.9f;
  state.settings.reservedSetting2 = 4;
  state.settings.offsetsInUse = 1;
  std::vector<std::string> lines = crlfLines(surveyFileText(state));
  // Must be fatal, as the lines are indexed up to 12 below.
  ASSERT_EQ(lines.size(), 13u);
  // Only twelve of the thirteen lines are compared whole; the last is checked just for its number
  // of backslashes.
  const std::vector<std::string> expected = {
      "Data for TRAVERO", "job7-", "-2.5 ", " 1 ", " 3 ", "",
      " 3.28083 ",        " .9 ",  " 4 ",   " 1 ", " 0 ", " 0 "};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  // Four fields between backslashes.
  EXPECT_EQ(std::count(lines[12].begin(), lines[12].end(), '\\'), 3);
}

TEST(SurveyFormat, OneStationRecordLineByLine) {
  ProgramState state = testing::freshState();
  StationRecord first;
  first.name = "prefix1";
  first.originalInput = " c0 t0";
  first.north = 100;
  first.east = 200;
  first.remark = "start";
  state.stations.append(first);
  std::vector<std::string> lines = crlfLines(surveyFileText(state));
  // Thirteen header lines and thirteen for the one record.
  ASSERT_EQ(lines.size(), 26u);
  // The input " c0 t0" stands without quotes in spite of its leading blank, so it doesn't go
  // through the quoting that fileTextItem gives such a text. The two zeros between east (200) and
  // the remark belong to no member set above.
  const std::vector<std::string> record = {"prefix1", "",    " 0 ",  " 0 ",   " 0 ",
                                           " c0 t0",  " 0 ", " 0 ",  " 100 ", " 200 ",
                                           " 0 ",     " 0 ", "start"};
  for (size_t i = 0; i < record.size(); ++i) {
    EXPECT_EQ(lines[13 + i], record[i]) << "record line " << i + 1;
  }
}

TEST(SurveyFormat, QuotesOnlyTheTextsThatWouldNotReadBack) {
  struct Case {
    const char* text;
    const char* written;
  };
  // A comma, or a blank or tab at either end, brings quotes. A blank or a quote inside the text
  // does not, and an empty text stays an empty line.
  const Case cases[] = {
      {"plain", "plain"},       {"", ""},
      {"a,b", "\"a,b\""},       {" lead", "\" lead\""},
      {"trail ", "\"trail \""}, {"in side", "in side"},
      {"say\"so", "say\"so"},   {"\ttab", "\"\ttab\""},
  };
  for (const Case& c : cases) EXPECT_EQ(fileTextItem(c.text), c.written) << c.text;
}

TEST(SurveyFormat, WhatIsWrittenReadsBackField_ForField) {
  ProgramState state = testing::freshState();
  // Outer blanks and a comma together: read back without quotes, this would lose its blanks and
  // break off at the comma.
  state.stationPrefix = " job, north ";
  state.settings.declination = 12.25f;
  state.settings.backsightInUse = 1;
  state.settings.reservedSetting1 = -7;
  state.settings.tapeFactor = 66;
  state.settings.clinoMode = 2;
  state.settings.reservedSetting2 = 0.125f;
  state.settings.offsetsInUse = 1;
  std::vector<StationRecord> rows(3);
  // The values fill the struct in member order, so a member added or moved in StationRecord shifts
  // what these lists mean.
  rows[0] = {"A1", "", 0, 0, 0, " c0 t0", 0, 0, 100, 200, "start, by the \"big\" oak"};
  rows[1] = {"B, 2",
             "A1",
             45.5f,
             123.4567f,
             -12.5f,
             " cN45.5E t123.4567 i-12.5",
             86.44383f,
             87.99716f,
             186.4438f,
             287.9972f,
             "  spaces, commas,,and \"quotes\"  "};
  // Extremes in one row: a quote inside a name, a blank and a comma in the from name, very small
  // and large numbers. Its empty remark makes the file's last line empty, and the record must
  // still count as complete.
  rows[2] = {"say\"so",    " B, 2", 359.9999f, 1.234568e7f, 90, "",
             -4.3711e-05f, 1e-08f,  -1234567,  0.0123f,     ""};
  for (const StationRecord& r : rows) state.stations.append(r);

  std::string text = surveyFileText(state);
  ParsedSurvey parsed = parseSurveyFile(text);
  // Fatal, because the header's values mean nothing if the header was cut short.
  ASSERT_TRUE(parsed.headerComplete);
  EXPECT_FALSE(parsed.endedInsideRecord);
  EXPECT_EQ(parsed.header.stationPrefix, " job, north ");
  EXPECT_EQ(parsed.header.settings.declination, 12.25f);
  EXPECT_EQ(parsed.header.settings.backsightInUse, 1);
  EXPECT_EQ(parsed.header.settings.reservedSetting1, -7);
  EXPECT_EQ(parsed.header.settings.tapeFactor, 66);
  EXPECT_EQ(parsed.header.settings.clinoMode, 2);
  EXPECT_EQ(parsed.header.settings.reservedSetting2, 0.125f);
  EXPECT_EQ(parsed.header.settings.offsetsInUse, 1);
  ASSERT_EQ(parsed.records.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const StationRecord& want = rows[i];
    const StationRecord& got = parsed.records[i];
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.fromName, want.fromName);
    EXPECT_EQ(got.originalInput, want.originalInput);
    EXPECT_EQ(got.remark, want.remark);
    // Numbers come back as their number text gave them.
    const float wantNumbers[] = {want.compass, want.deltaNorth, want.deltaEast, want.tape,
                                 want.clino,   want.north,      want.east};
    const float gotNumbers[] = {got.compass, got.deltaNorth, got.deltaEast, got.tape,
                                got.clino,   got.north,      got.east};
    // Compares the texts and not the floats: seven digits can't tell some neighbouring floats
    // apart, so a value may come back as another float with the same text.
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(numberText(gotNumbers[k]), numberText(wantNumbers[k]));
  }
  // Read and written again, the file is the same byte for byte.
  ProgramState again = testing::freshState();
  // The header goes into a fresh state, so any setting that parsing or applyHeader dropped would
  // show up as a difference in the bytes.
  applyHeader(parsed.header, again);
  for (StationRecord& r : parsed.records) again.stations.append(r);
  EXPECT_EQ(surveyFileText(again), text);
}

TEST(SurveyFormat, LfOnlyFilesReadLikeCrLfOnes) {
  ProgramState state = testing::freshState();
  state.stations.append({"X", "Y", 1, 2, 3, " c1 t2", 4, 5, 6, 7, "note"});
  std::string crlf = surveyFileText(state);
  std::string lf;
  for (char c : crlf) {
    // No text in this record holds a CR, so dropping them all changes the line ends and nothing
    // else.
    if (c != '\r') lf += c;
  }
  ParsedSurvey a = parseSurveyFile(crlf);
  ParsedSurvey b = parseSurveyFile(lf);
  ASSERT_TRUE(b.headerComplete);
  ASSERT_EQ(b.records.size(), 1u);
  EXPECT_FALSE(b.endedInsideRecord);
  EXPECT_EQ(b.records[0].originalInput, " c1 t2");
  EXPECT_EQ(b.records[0].remark, "note");
  // The CR LF reading serves as the reference for the numbers.
  EXPECT_EQ(b.records[0].east, a.records[0].east);
  EXPECT_EQ(b.header.settings.tapeFactor, a.header.settings.tapeFactor);
}

TEST(SurveyFormat, AFileCutShortKeepsTheCompleteRecordsOnly) {
  ProgramState state = testing::freshState();
  // Names and remarks are not empty on purpose of the count: a few empty lines at the end of a
  // file are no record, so a record starting with them would not be seen as cut short.
  for (const char* name : {"S1", "S2", "S3"})
    state.stations.append({name, "S0", 1, 2, 3, "", 4, 5, 6, 7, "r"});
  std::string text = surveyFileText(state);
  std::vector<std::string> lines = crlfLines(text);
  // Cut after every possible line, and in the middle of a line.
  for (size_t keep = 0; keep <= lines.size(); ++keep) {
    std::string cut;
    for (size_t i = 0; i < keep; ++i) cut += lines[i] + "\r\n";
    SCOPED_TRACE(keep);
    ParsedSurvey parsed = parseSurveyFile(cut);
    EXPECT_EQ(parsed.headerComplete, keep >= 13);
    // With 40 lines kept, 27 follow the header: two whole records and one line of the third, so
    // the reading ended inside a record. With 39 there are two records and nothing over. Below 13
    // the unsigned subtraction would wrap, hence the test first.
    size_t complete = keep < 13 ? 0 : (keep - 13) / 13;
    EXPECT_EQ(parsed.records.size(), complete);
    EXPECT_EQ(parsed.endedInsideRecord, keep > 13 && (keep - 13) % 13 != 0);
  }
  // The last line needs no line end.
  ParsedSurvey noLineEnd = parseSurveyFile(text.substr(0, text.size() - 2));
  ASSERT_EQ(noLineEnd.records.size(), 3u);
  EXPECT_FALSE(noLineEnd.endedInsideRecord);
  EXPECT_EQ(noLineEnd.records[2].remark, "r");
  // Extra empty lines after the last record are no record at all.
  ParsedSurvey trailing = parseSurveyFile(text + "\r\n\r\n");
  EXPECT_EQ(trailing.records.size(), 3u);
  EXPECT_FALSE(trailing.endedInsideRecord);
}

// A file written from the fixed sample of floats reads back as the strtod
// reader reads its texts. Seven digits cannot tell every pair of floats
// apart (a few near powers of ten and among the subnormals), so the first
// write after a read may differ there; from then on W and R agree byte for
// byte.
TEST(SurveyFormat, TheSampleOfFloatsReadsBackAndThenWritesTheSameBytes) {
  const std::vector<float> sample = testing::numberSample();
  // Builds a file from its title line, header and records directly, so the floats reach the writer
  // without passing through a ProgramState.
  auto fileOf = [](const SurveyHeader& header, const std::vector<StationRecord>& records) {
    std::string file = fileTitleLine() + headerBody(header);
    for (const StationRecord& r : records) appendRecord(r, file);
    return file;
  };
  std::vector<StationRecord> written;
  // Takes whole groups of seven, one float for each number of a record. Up to six floats left at
  // the end are not used: 16 floats would give groups at 0 and 7 and leave two out.
  for (size_t i = 0; i + 7 <= sample.size(); i += 7) {
    StationRecord r;
    r.name = std::to_string(i);
    r.compass = sample[i];
    r.tape = sample[i + 1];
    r.clino = sample[i + 2];
    r.deltaNorth = sample[i + 3];
    r.deltaEast = sample[i + 4];
    r.north = sample[i + 5];
    r.east = sample[i + 6];
    written.push_back(r);
  }
  const std::string first = fileOf(SurveyHeader{}, written);
  const ParsedSurvey parsed = parseSurveyFile(first);
  ASSERT_EQ(parsed.records.size(), written.size());
  EXPECT_FALSE(parsed.endedInsideRecord);
  int mismatches = 0;
  for (size_t k = 0; k < written.size(); ++k) {
    const StationRecord& w = written[k];
    const StationRecord& r = parsed.records[k];
    // Both arrays must list the members in the same order, as they are compared by index.
    const float sent[] = {w.compass, w.tape, w.clino, w.deltaNorth, w.deltaEast, w.north, w.east};
    const float read[] = {r.compass, r.tape, r.clino, r.deltaNorth, r.deltaEast, r.north, r.east};
    for (int j = 0; j < 7; ++j) {
      // The expected value comes from the written text, not from the float sent, because the text
      // may name a neighbouring float.
      const std::string text = numberText(sent[j]);
      const float expected = testing::referenceFileNumber(testing::asFileValue(text));
      // Comparing bits tells -0 from 0. The count goes up only where the bits differ, and just the
      // first ten are reported one by one.
      if (std::bit_cast<uint32_t>(read[j]) != std::bit_cast<uint32_t>(expected) &&
          ++mismatches <= 10) {
        ADD_FAILURE() << "\"" << text << "\" read as " << read[j] << ", expected " << expected;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  const std::string second = fileOf(parsed.header, parsed.records);
  const ParsedSurvey again = parseSurveyFile(second);
  // The second file is compared with the third, not with the first. EXPECT_TRUE keeps a failure
  // from printing both files in full.
  EXPECT_TRUE(fileOf(again.header, again.records) == second) << "W, R and W differ";
}

TEST(FileValueReader, ReadsTheThreeKindsOfValue) {
  // A comma or a line end closes a value. What follows a closing quote is passed over up to that
  // point, so " junk" vanishes and "next" is the second value.
  FileValueReader in(
      "  \"a, b\" junk,next\r\n  c  ,d\r\n\r\n -1.5E2x , 7\r\n  keep, all  \r\nabc\n.5D1\n");
  std::string text;
  // Starts at -1 so that a result of 0 must have been stored by the reader.
  float number = -1;
  ASSERT_TRUE(in.textItem(text));
  EXPECT_EQ(text, "a, b");
  ASSERT_TRUE(in.textItem(text));
  EXPECT_EQ(text, "next");
  ASSERT_TRUE(in.textItem(text));
  EXPECT_EQ(text, "c");
  ASSERT_TRUE(in.textItem(text));
  EXPECT_EQ(text, "d");
  ASSERT_TRUE(in.textItem(text));  // an empty line
  EXPECT_EQ(text, "");
  ASSERT_TRUE(in.numberItem(number));  // the leading part of the text
  EXPECT_EQ(number, -150);
  ASSERT_TRUE(in.numberItem(number));
  EXPECT_EQ(number, 7);
  ASSERT_TRUE(in.wholeLine(text));
  EXPECT_EQ(text, "  keep, all  ");
  // "abc" still uses up its line, so the next read finds ".5D1", where D marks an exponent as E
  // does: 0.5 times ten gives 5.
  ASSERT_TRUE(in.numberItem(number));  // not a number
  EXPECT_EQ(number, 0);
  ASSERT_TRUE(in.numberItem(number));
  EXPECT_EQ(number, 5);
  EXPECT_TRUE(in.atEnd());
  EXPECT_FALSE(in.textItem(text));
  EXPECT_FALSE(in.numberItem(number));
  EXPECT_FALSE(in.wholeLine(text));
  EXPECT_EQ(text, "  keep, all  ");  // untouched by a read past the end
}

// Only spaces are blanks in a file: a tab is part of the value it stands in.
TEST(FileValueReader, ATabIsPartOfAValueAndOnlySpacesAreDropped) {
  FileValueReader in(
      "1\t2\r\n3\r\n"            // a number line with a tab: 1, and the line is done
      "4 5\r\n"                  // a space still ends a number value
      "\t6\r\n"                  // a value that begins with a tab begins with no number
      " 7\t \r\n"                // the tab ends no value either: 7, the rest passed over
      " \tname\t \r\n"           // spaces dropped around a text, tabs kept
      "\t\r\n"                   // a text of one tab
      "  \"\tq\t\"  ,\tx\r\n");  // quoted, then unquoted after a comma
  float number = -1;
  std::string text;
  // "1<tab>2" is one value that reads as 1, so 3 comes next and not 2, while "4 5" gives two
  // values.
  const float numbers[] = {1, 3, 4, 5, 0, 7};
  for (float expected : numbers) {
    ASSERT_TRUE(in.numberItem(number));
    EXPECT_EQ(number, expected);
  }
  ASSERT_TRUE(in.textItem(text));
  EXPECT_EQ(text, "\tname\t");
  ASSERT_TRUE(in.textItem(text));
  EXPECT_EQ(text, "\t");
  ASSERT_TRUE(in.textItem(text));
  EXPECT_EQ(text, "\tq\t");
  ASSERT_TRUE(in.textItem(text));
  EXPECT_EQ(text, "\tx");
  EXPECT_TRUE(in.atEnd());
}

// Texts with outer tabs are written quoted, as before, and come back whole;
// a file from elsewhere that holds them unquoted keeps them too.
TEST(SurveyFormat, TextsWithOuterTabsReadBackUnchanged) {
  ProgramState state = testing::freshState();
  state.stationPrefix = "\tp";
  StationRecord r;
  r.name = "\tname";
  r.fromName = "from\t";
  r.compass = 12.5f;
  state.stations.append(r);
  const std::string text = surveyFileText(state);
  // The CR LF in front shows that the quote opens the line, and the name and from name must stand
  // on neighbouring lines.
  EXPECT_NE(text.find("\r\n\"\tname\"\r\n\"from\t\"\r\n"), std::string::npos);
  ParsedSurvey parsed = parseSurveyFile(text);
  ASSERT_EQ(parsed.records.size(), 1u);
  EXPECT_EQ(parsed.header.stationPrefix, "\tp");
  EXPECT_EQ(parsed.records[0].name, "\tname");
  EXPECT_EQ(parsed.records[0].fromName, "from\t");
  // The compass follows the two names, so a name read as too many or too few values would shift
  // it.
  EXPECT_EQ(parsed.records[0].compass, 12.5f);

  std::string unquoted = text;
  unquoted.replace(unquoted.find("\"\tname\""), 8, "\tname");
  parsed = parseSurveyFile(unquoted);
  ASSERT_EQ(parsed.records.size(), 1u);
  EXPECT_EQ(parsed.records[0].name, "\tname");
  EXPECT_EQ(parsed.records[0].compass, 12.5f);
}

TEST(FileValueReader, AnEmptyLineIsZeroAndAQuoteMayRunToTheLineEnd) {
  // The empty line counts as one number value. The open quote keeps its comma but stops at the
  // line end, so "next" is left for the read after it.
  FileValueReader in("\r\n\"open, quote\r\nnext\r\n");
  float number = -1;
  std::string text;
  ASSERT_TRUE(in.numberItem(number));
  EXPECT_EQ(number, 0);
  ASSERT_TRUE(in.textItem(text));
  EXPECT_EQ(text, "open, quote");
  ASSERT_TRUE(in.wholeLine(text));
  EXPECT_EQ(text, "next");
}

// Every value of a text read by every rule, as a list of what came back.
std::vector<std::string> everyValue(FileValueReader& in, const std::string& rules) {
  std::vector<std::string> got;
  for (char rule : rules) {
    std::string text;
    float number = -1;
    bool read = rule == 't'   ? in.textItem(text)
                : rule == 'n' ? in.numberItem(number)
                              : in.wholeLine(text);
    // The bars set a text apart from the end mark: an empty text gives "||", never "(end)".
    got.push_back(!read ? "(end)" : rule == 'n' ? std::to_string(number) : "|" + text + "|");
  }
  return got;
}

// Values that cross the buffer's end, lines longer than the buffer, line
// ends split between two reads: the same values as a text read whole.
TEST(FileValueReader, ReadsAlikeThroughAnyBufferAndAnyPieces) {
  // A % right after the closing quote says that %22 and %25 inside stand for a quote and a percent
  // sign; without it they stay as they are. The runs of 40, 50, 70 and 90 bytes are longer than
  // the smaller buffers below.
  const std::string text =
      "  \"a, b\" junk,next\r\n  c  ,d\r\n\r\n -1.5E2x , 7\r\n  keep, all  \r\nabc\n.5D1\n"
      "\"p%22q, 100%25\"%\r\n\"no mark %22\"\r\n" +
      std::string(40, 'L') + "," + std::string(50, ' ') + "tail  \r\n 12 \r 5\r\n 3 \r\n" + "\"" +
      std::string(70, 'q') + "\"  rest, after\r\n" + std::string(90, 'w') + "\r\n" +
      " 1234567890123456789012345 \r\nlast\r";
  // One letter for each read, and the indexes into want count these letters, so a value added to
  // the text moves them. In " 12 \r 5" the CR ends no line and takes a read of its own, which is
  // why four numbers cover 12, 5 and 3.
  const std::string rules =
      "tttttnnlnntttt"
      "nnnn"
      "ttl"
      "n"
      "l" +
      std::string(6, 't');
  FileValueReader whole(text);
  std::vector<std::string> want = everyValue(whole, rules);
  // Fixes the hard values of the whole reading itself, so that the comparison below doesn't rest
  // on a reference that is wrong in the same way.
  EXPECT_EQ(want[10], "|p\"q, 100%|");
  EXPECT_EQ(want[11], "|no mark %22|");
  EXPECT_EQ(want[14], "12.000000");
  EXPECT_EQ(want[18], "|" + std::string(70, 'q') + "|");
  EXPECT_EQ(want[20], "|" + std::string(90, 'w') + "|");
  EXPECT_EQ(want.back(), "(end)");
  for (size_t buffer : {16, 17, 23, 64, 4096}) {
    // Pieces of one byte split each CR LF between two reads.
    for (size_t piece : {1, 2, 3, 7, 100}) {
      SCOPED_TRACE("buffer " + std::to_string(buffer) + " piece " + std::to_string(piece));
      // Reading uses up a source, so each pair of sizes gets a new source and a new reader.
      testing::PieceSource source(std::string(text), piece);
      FileValueReader in(source, buffer);
      EXPECT_EQ(everyValue(in, rules), want);
    }
  }
}

}  // namespace
}  // namespace travero
