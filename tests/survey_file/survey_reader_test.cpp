// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey_file/survey_reader.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "datafile/read_survey_file.h"
#include "datafile/state_file.h"
#include "support/piece_source.h"
#include "support/test_platform.h"
#include "survey_file/file_values.h"

namespace travero {
namespace {

// A survey of `count` stations S1, S2, ... with remarks that hold commas.
std::string surveyText(int count) {
  ProgramState state = testing::freshState(count);
  state.stationPrefix = "job";
  for (int i = 1; i <= count; ++i) {
    state.stations.append({"S" + std::to_string(i), "S" + std::to_string(i - 1), float(i), 2, 3,
                           " c" + std::to_string(i), 4, 5, float(10 * i), 7,
                           "r, " + std::to_string(i)});
  }
  return surveyFileText(state);
}

struct Collected {
  SurveyReading reading;
  std::vector<StationRecord> records;
};

Collected readAll(ByteSource& source, std::optional<long> limit = std::nullopt) {
  Collected c;
  c.reading = readSurvey(source, limit, [&](StationRecord&& r) { c.records.push_back(r); });
  return c;
}

TEST(ReadSurvey, ReadsAlikeWhateverPiecesTheBytesComeIn) {
  std::string text = surveyText(40);
  MemorySource whole(text);
  Collected all = readAll(whole);
  ASSERT_EQ(all.records.size(), 40u);
  for (size_t piece : {1, 2, 3, 7, 13, 64, 4096}) {
    SCOPED_TRACE(piece);
    testing::PieceSource source(text, piece);
    Collected c = readAll(source);
    ASSERT_TRUE(c.reading.status.ok());
    ASSERT_EQ(c.records.size(), 40u);
    EXPECT_EQ(c.reading.taken, 40);
    EXPECT_EQ(c.reading.header.stationPrefix, "job");
    for (size_t i = 0; i < 40; ++i) {
      EXPECT_EQ(c.records[i].name, all.records[i].name);
      EXPECT_EQ(c.records[i].originalInput, all.records[i].originalInput);
      EXPECT_EQ(c.records[i].remark, all.records[i].remark);
      EXPECT_EQ(c.records[i].north, all.records[i].north);
    }
  }
  // Through a buffer smaller than a line, too.
  MemorySource source(text);
  FileValueReader tiny(source, 1);
  std::string first;
  ASSERT_TRUE(tiny.wholeLine(first));
  EXPECT_EQ(first, "Data for TRAVERO");
}

TEST(ReadSurvey, RecordsPastTheLimitAreOnlyCounted) {
  std::string text = surveyText(10);
  for (long limit : {0L, 1L, 9L, 10L, 11L}) {
    SCOPED_TRACE(limit);
    testing::PieceSource source(text, 5);
    Collected c = readAll(source, limit);
    EXPECT_EQ(c.reading.taken, std::min(limit, 10L));
    EXPECT_EQ(c.reading.leftOut, 10 - std::min(limit, 10L));
    ASSERT_EQ(c.records.size(), static_cast<size_t>(c.reading.taken));
    if (!c.records.empty()) {
      EXPECT_EQ(c.records.back().name, "S" + std::to_string(c.reading.taken));
    }
    EXPECT_FALSE(c.reading.endedInsideRecord);
  }
  // A record cut short past the limit is still told.
  std::string cut = text.substr(0, text.size() - 20);
  MemorySource source(cut);
  Collected c = readAll(source, 3);
  EXPECT_EQ(c.reading.taken, 3);
  EXPECT_EQ(c.reading.leftOut, 6);
  EXPECT_TRUE(c.reading.endedInsideRecord);
}

TEST(ReadSurvey, TheHeaderIsGivenOnlyWhenComplete) {
  std::string text = surveyText(2);
  std::vector<std::string> events;
  MemorySource source(text);
  SurveyReading reading =
      readSurvey(source, std::nullopt, [&](StationRecord&& r) { events.push_back(r.name); });
  EXPECT_TRUE(reading.headerComplete);
  EXPECT_EQ(reading.header.stationPrefix, "job");
  EXPECT_EQ(events, (std::vector<std::string>{"S1", "S2"}));
  events.clear();
  MemorySource cut(std::string_view(text).substr(0, 30));
  reading = readSurvey(cut, std::nullopt, [&](StationRecord&&) { events.push_back("record"); });
  EXPECT_FALSE(reading.headerComplete);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(reading.header.stationPrefix, "");
}

// Older editors end a file with empty lines or a Ctrl-Z.
TEST(ReadSurvey, EmptyLinesAndOneCtrlZAtTheEndAreNoRecord) {
  const std::string text = surveyText(3);
  struct Case {
    std::string tail;
    size_t records;
    bool endedInside;
  };
  std::string empties13;
  for (int i = 0; i < 13; ++i) empties13 += "\r\n";
  const Case cases[] = {
      {"", 3, false},
      {"\r\n", 3, false},
      {"\n\n\n", 3, false},
      {"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n", 3, false},  // twelve
      {"\x1a", 3, false},
      {"\r\n\r\n\x1a", 3, false},
      {empties13, 4, false},           // thirteen empty lines make a record
      {empties13 + "\r\n", 4, false},  // and one more is nothing
      {"\x1a\x1a", 3, true},           // only one Ctrl-Z is an end mark
      {"\x1a\r\n", 3, true},           // not at the very end: a text
      {"\r\n \r\n", 3, true},          // a line of a blank is no empty line
      {"S4\r\n", 3, true},
      {"\r\n\r\n 5 \r\n", 3, true},
  };
  for (const Case& c : cases) {
    for (size_t piece : {1, 4096}) {
      SCOPED_TRACE(::testing::PrintToString(c.tail) + " piece " + std::to_string(piece));
      testing::PieceSource source(text + c.tail, piece);
      Collected got = readAll(source);
      EXPECT_EQ(got.records.size(), c.records);
      EXPECT_EQ(got.reading.endedInsideRecord, c.endedInside);
    }
  }
  // A record cut short is still a record cut short, Ctrl-Z or not.
  ParsedSurvey cut = parseSurveyFile(text.substr(0, text.size() - 20) + "\x1a");
  EXPECT_EQ(cut.records.size(), 2u);
  EXPECT_TRUE(cut.endedInsideRecord);
  // The last line needs no line end before the Ctrl-Z.
  ParsedSurvey marked = parseSurveyFile(text.substr(0, text.size() - 2) + "\x1a");
  ASSERT_EQ(marked.records.size(), 3u);
  EXPECT_EQ(marked.records[2].remark, "r, 3");
  EXPECT_FALSE(marked.endedInsideRecord);
}

TEST(ReadSurvey, FailuresEndTheReadingWithTheirStatus) {
  std::string text = surveyText(5);
  testing::PieceSource broken(text, 7, testing::PieceSource::Failure::kReadError, 400);
  Collected c = readAll(broken);
  EXPECT_EQ(c.reading.status.kind(), StatusKind::kFailed);
  EXPECT_EQ(c.reading.status.message(), "Input/output error");
  EXPECT_LT(c.reading.taken, 5);
  testing::PieceSource noMemory(text, 7, testing::PieceSource::Failure::kNoMemory, 400);
  c = readAll(noMemory);
  EXPECT_EQ(c.reading.status.message(), "Cannot allocate memory");
  // Memory running out in the caller's sink is told the same way.
  MemorySource source(text);
  SurveyReading reading =
      readSurvey(source, std::nullopt, [](StationRecord&&) { throw std::bad_alloc(); });
  EXPECT_EQ(reading.status.message(), "Cannot allocate memory");
  EXPECT_EQ(reading.taken, 0);
}

// A read that fails inside a record's last value hands no record over: the
// value would be cut short (here the remark "abcdef" read as "abc"), with
// or without a row limit.
TEST(ReadSurvey, AFailureInsideTheLastValueHandsNoCutRecordOver) {
  const std::string text = std::string(13, '\n') + std::string(12, '\n') + "abcdef\n";
  for (std::optional<long> limit : {std::optional<long>(), std::optional<long>(0)}) {
    testing::PieceSource broken(text, 5, testing::PieceSource::Failure::kReadError,
                                text.size() - 4);
    std::vector<StationRecord> got;
    SurveyReading reading =
        readSurvey(broken, limit, [&got](StationRecord&& r) { got.push_back(std::move(r)); });
    EXPECT_EQ(reading.status.kind(), StatusKind::kFailed);
    EXPECT_TRUE(reading.headerComplete);
    EXPECT_EQ(reading.taken, 0);
    EXPECT_EQ(reading.leftOut, 0);
    EXPECT_TRUE(got.empty()) << got.front().remark;
  }
}

// R with a failure part way: nothing of the file is taken, the table and
// the settings are as they were, and the failure is told in words.
TEST(LoadSurvey, AFailurePartWayLeavesTheTableAsItWas) {
  for (auto failure :
       {testing::PieceSource::Failure::kReadError, testing::PieceSource::Failure::kNoMemory}) {
    testing::TestPlatform tp;
    ProgramState state = testing::freshState(10);
    state.stations.append(
        {"X", "X", 0, 0, 0, " c0 t0", 0, 0, 5, 6, "a long remark, past the room"});
    state.stationPrefix = "mine";
    size_t bytes = state.stations.textBytes();
    std::string text = surveyText(5);
    testing::PieceSource source(text, 11, failure, text.size() - 30);
    Status loaded = loadSurvey(source, state, tp.console);
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(tp.transcript(), "");
    EXPECT_EQ(state.stationCount(), 1);
    EXPECT_EQ(state.stationPrefix, "mine");
    EXPECT_EQ(state.stations.find("S1"), -1);
    EXPECT_EQ(state.stations.find("X"), 0);
    EXPECT_EQ(state.stations.textBytes(), bytes);
    EXPECT_EQ(state.stations.row(0).remark, "a long remark, past the room");
  }
}

TEST(ReadSurveyFile, AReadErrorOrNoMemoryIsToldAfterNowWhat) {
  testing::TestPlatform tp("survey\n");
  ProgramState state = testing::freshState();
  state.stations.append({"X", "X", 0, 0, 0, "", 0, 0, 5, 6, ""});
  tp.drives.files["A:"]["survey.TRV"] = surveyText(5);
  tp.drives.readFailure = "Input/output error";
  tp.drives.readFailureAfter = 300;
  readSurveyFile(state, tp.platform);
  EXPECT_EQ(tp.transcript(),
            "Default drive is A:  Default extension is .TRV\n"
            "Read which file? survey\n"
            "Now what?\n"
            "Can't read A:survey.TRV: Input/output error\n");
  EXPECT_EQ(state.stationCount(), 1);
  EXPECT_EQ(state.stationPrefix, "prefix");
}

}  // namespace
}  // namespace travero
