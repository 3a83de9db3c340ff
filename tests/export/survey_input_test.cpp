// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/survey_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "export_fixture.h"

namespace travero {
namespace {

const std::vector<StationRecord> kSurvey = {testing::assigned("A", 100, 200, "start"),
                                            testing::shot("B", "A", 90, 10, 0, 100, 210)};

TEST(SurveyInput, ReadsEveryRecordWithTheProgramsRules) {
  testing::TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kSurvey));
  SurveyInput input;
  Status read = readSurveyInput(dir.file("s.TRV"), input);
  EXPECT_TRUE(read.ok()) << read.message();
  EXPECT_TRUE(input.cutShort.ok()) << input.cutShort.message();
  EXPECT_EQ(input.header.stationPrefix, "prefix");
  ASSERT_EQ(input.records.size(), 2u);
  EXPECT_EQ(input.records[1].fromName, "A");
  EXPECT_EQ(input.records[1].east, 210);
  EXPECT_EQ(input.records[0].remark, "start");
}

TEST(SurveyInput, ACutShortFileKeepsItsCompleteRecords) {
  testing::TemporaryDirectory dir;
  const std::string whole = testing::surveyText(kSurvey);
  dir.write("cut.TRV", whole.substr(0, whole.size() - 20));
  SurveyInput input;
  Status read = readSurveyInput(dir.file("cut.TRV"), input);
  EXPECT_TRUE(read.ok()) << read.message();
  ASSERT_EQ(input.records.size(), 1u);
  EXPECT_EQ(input.cutShort.kind(), StatusKind::kIncomplete);
  EXPECT_EQ(input.cutShort.message(), "the file ended inside record 2, which was dropped");

  dir.write("header.TRV", whole.substr(0, 30));
  read = readSurveyInput(dir.file("header.TRV"), input);
  EXPECT_TRUE(read.ok()) << read.message();
  EXPECT_TRUE(input.records.empty());
  EXPECT_EQ(input.cutShort.kind(), StatusKind::kIncomplete);
  EXPECT_EQ(input.cutShort.message(),
            "the file ended inside its header, so it holds no station to export");
}

TEST(SurveyInput, MissingFilesAndDirectoriesAreRefusedInWords) {
  testing::TemporaryDirectory dir;
  SurveyInput input;
  EXPECT_EQ(readSurveyInput(dir.file("nosuch.TRV"), input).message(), "no such file or directory");
  EXPECT_EQ(readSurveyInput(dir.path(), input).message(), "is a directory");
}

TEST(SurveyInput, APipeIsASurveyToo) {
  testing::TemporaryDirectory dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&fifo] {
    const std::string text = testing::surveyText(kSurvey);
    int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    ssize_t ignored = write(fd, text.data(), text.size());
    (void)ignored;
    close(fd);
  });
  SurveyInput input;
  Status read = readSurveyInput(fifo, input);
  writer.join();
  EXPECT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(input.records.size(), 2u);
}

// A file that is no survey is refused before anything is exported: the
// exporter is a tool for survey files, whatever R would make of them.
TEST(SurveyInput, AFileThatIsNoSurveyIsRefused) {
  testing::TemporaryDirectory dir;
  const std::string noSurvey =
      "is no survey file: its first line does not begin with \"Data for \"";
  const std::pair<std::string, std::string> cases[] = {
      {"", "is empty: it is no survey file"},
      {"root:x:0:0:root:/root:/bin/bash\n", noSurvey},
      {"\x89PNG\r\n\x1A\n" + std::string(64, '\0'), noSurvey},
      {"\x7F"
       "ELF\x02\x01\x01" +
           std::string(70000, '\0'),
       noSurvey},
      {"Data fo", noSurvey},
      {"data for TRAVERO\r\n", noSurvey},
      {"Data for TRAVERO\r\n" + std::string(kLongestSurveyLine + 1, 'x'),
       "line 2 is longer than 1 MiB, which no survey file's line is: not read on"},
  };
  for (const auto& [text, message] : cases) {
    dir.write("x.TRV", text);
    SurveyInput input;
    EXPECT_EQ(readSurveyInput(dir.file("x.TRV"), input).message(), message) << text.substr(0, 20);
    EXPECT_TRUE(input.records.empty());
  }
}

// An input that never ends is refused, not read forever: by its first line,
// by a line longer than any survey's, or by its size.
TEST(SurveyInput, AnInputThatNeverEndsIsRefused) {
  testing::TemporaryDirectory dir;
  const std::string fifo = dir.file("endless");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {std::string(1, '\0'), "is no survey file: its first line does not begin with \"Data for \""},
      {"Data for TRAVERO\r\n" + std::string(4096, '\0'),
       "line 2 is longer than 1 MiB, which no survey file's line is: not read on"},
      {"Data for TRAVERO\r\n 0 \r\n",
       "is larger than 256 MiB, which no survey file is: not read on"},
  };
  for (const auto& [start, message] : cases) {
    // Writes the start, then its last part again and again, until the
    // reader goes (EPIPE: the signal is blocked in this thread).
    std::thread writer([&fifo, start = start] {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      const size_t tail = start.find('\n') == std::string::npos ? 0 : start.find('\n') + 1;
      std::string again;
      while (again.size() < 65536) again += start.substr(tail);
      bool going = write(fd, start.data(), start.size()) >= 0;
      while (going) going = write(fd, again.data(), again.size()) >= 0;
      close(fd);
    });
    SurveyInput input;
    const Status read = readSurveyInput(fifo, input);
    writer.join();
    EXPECT_EQ(read.message(), message);
  }
}

// A text where a coordinate belongs is the program's 0 in R; the export
// names its line and station instead of passing a made-up coordinate on.
TEST(SurveyInput, ACoordinateThatIsNoNumberIsReportedWithItsLine) {
  testing::TemporaryDirectory dir;
  const std::string whole = testing::surveyText(kSurvey);
  std::vector<std::string> lines;
  for (size_t at = 0; at < whole.size();) {
    const size_t end = whole.find("\r\n", at);
    lines.push_back(whole.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 39u);
  struct Case {
    size_t line;  // 1-based
    std::string text;
    std::string message;  // "" when the text is a number of the file
  };
  // Record 2 (B) is lines 27 to 39: delta north on 33, north on 35, east on 36.
  const Case cases[] = {
      {35, "NaN", "line 35: the north of station B (record 2) reads 'NaN', which is no number"},
      {36, " Inf ", "line 36: the east of station B (record 2) reads ' Inf ', which is no number"},
      {33, "1E+39",
       "line 33: the delta north of station B (record 2) reads '1E+39', which is "
       "beyond single precision"},
      {35, "-4E38 ",
       "line 35: the north of station B (record 2) reads '-4E38 ', which is beyond "
       "single precision"},
      {22, "north", "line 22: the north of station A (record 1) reads 'north', which is no number"},
      {35, "", ""},
      {35, " 0 ", ""},
      {35, "3.402823E+38", ""},
      {35, "1E-50", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> changed = lines;
    changed[c.line - 1] = c.text;
    std::string text;
    for (const std::string& line : changed) text += line + "\r\n";
    dir.write("s.TRV", text);
    SurveyInput input;
    const Status read = readSurveyInput(dir.file("s.TRV"), input);
    EXPECT_EQ(read.message(), c.message) << c.text;
    EXPECT_EQ(input.records.size(), c.message.empty() ? 2u : 0u) << c.text;
  }
}

// A long chain: each station shot 10 feet east of the one before, with
// `rows` records in all.
std::vector<StationRecord> longChain(int rows) {
  std::vector<StationRecord> records = {testing::assigned("S0", 0, 0)};
  for (int i = 1; i < rows; ++i) {
    records.push_back(testing::shot("S" + std::to_string(i), "S" + std::to_string(i - 1), 90, 10, 0,
                                    0, 10.0f * static_cast<float>(i)));
  }
  return records;
}

// The lines of a coordinate are found however far into the file it
// stands, and after others of its record and of earlier ones were looked at.
TEST(SurveyInput, ACoordinateFarIntoTheFileIsReportedWithItsLine) {
  testing::TemporaryDirectory dir;
  std::vector<StationRecord> records = longChain(300);
  records[150].deltaNorth = 0;  // a due-east shot, looked at and found good
  const std::string whole = testing::surveyText(records);
  // Record 281 (S280) is lines 13 + 280 x 13 + 1 = 3654 to 3666: east on 3663.
  std::vector<std::string> lines;
  for (size_t at = 0; at < whole.size();) {
    const size_t end = whole.find("\r\n", at);
    lines.push_back(whole.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 13u + 300 * 13);
  lines[3663 - 1] = "NaN";
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  dir.write("long.TRV", text);
  SurveyInput input;
  EXPECT_EQ(readSurveyInput(dir.file("long.TRV"), input).message(),
            "line 3663: the east of station S280 (record 281) reads 'NaN', which is no number");
}

// A survey of megabytes is read whole, as a file of known size and as a
// pipe that grows the text piece by piece.
TEST(SurveyInput, ASurveyOfMegabytesIsReadWhole) {
  testing::TemporaryDirectory dir;
  const std::vector<StationRecord> records = longChain(20'000);
  const std::string text = testing::surveyText(records);
  ASSERT_GT(text.size(), size_t{1} << 20);  // more than a piece of a read
  dir.write("big.TRV", text);
  SurveyInput input;
  ASSERT_TRUE(readSurveyInput(dir.file("big.TRV"), input).ok());
  ASSERT_EQ(input.records.size(), records.size());
  EXPECT_EQ(input.records.back().name, "S19999");
  EXPECT_EQ(input.records.back().east, records.back().east);

  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&fifo, &text] {
    int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    for (size_t at = 0; at < text.size();) {
      const ssize_t done = write(fd, text.data() + at, std::min<size_t>(text.size() - at, 100'000));
      if (done <= 0) break;
      at += static_cast<size_t>(done);
    }
    close(fd);
  });
  SurveyInput piped;
  const Status read = readSurveyInput(fifo, piped);
  writer.join();
  ASSERT_TRUE(read.ok()) << read.message();
  ASSERT_EQ(piped.records.size(), records.size());
  for (size_t i = 0; i < records.size(); i += 997) {
    EXPECT_EQ(piped.records[i].name, records[i].name);
    EXPECT_EQ(piped.records[i].east, input.records[i].east);
  }
  EXPECT_TRUE(piped.cutShort.ok()) << piped.cutShort.message();
}

TEST(SurveyInput, AFileWhoseLastLineHasNoLineEndWasCutShort) {
  testing::TemporaryDirectory dir;
  const std::string whole =
      testing::surveyText({testing::assigned("A", 100, 200),
                           testing::shot("B", "A", 90, 10, 0, 100, 210, "by the oak")});
  for (const std::string& cut :
       {whole.substr(0, whole.size() - 2), whole.substr(0, whole.size() - 1),
        whole.substr(0, whole.size() - 2) + "\x1A"}) {
    dir.write("cut.TRV", cut);
    SurveyInput input;
    EXPECT_TRUE(readSurveyInput(dir.file("cut.TRV"), input).ok());
    EXPECT_EQ(input.records.size(), 2u);
    EXPECT_EQ(input.cutShort.kind(), StatusKind::kIncomplete);
    EXPECT_EQ(input.cutShort.message(),
              "the file ends inside its last line, which has no line end: it was cut short, and "
              "the last value exported may be cut too");
  }
  // A final Ctrl-Z after the last line end is no part of the file.
  dir.write("whole.TRV", whole + "\x1A");
  SurveyInput input;
  EXPECT_TRUE(readSurveyInput(dir.file("whole.TRV"), input).ok());
  EXPECT_TRUE(input.cutShort.ok()) << input.cutShort.message();
}

}  // namespace
}  // namespace travero
