// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/byte_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/program_state.h"
#include "datafile/state_file.h"
#include "support/survey_fixture.h"
#include "support/test_platform.h"
#include "survey_file/survey_reader.h"

namespace travero {
namespace {

namespace fs = std::filesystem;

// Checks that a file-backed source hands over a file's bytes unchanged, that only an existing
// regular file can be opened by path, and that a survey can be parsed straight from such a source.
// The fixture gives each test its own temporary directory, where the test writes its input before
// opening it. Reading goes on piece by piece until a read yields zero bytes, which marks the end;
// the count is cleared before each read, so a failed read that leaves it alone also ends the loop.
std::string readAll(ByteSource& source, size_t piece) {
  std::string all;
  std::string buffer(piece, '\0');
  for (;;) {
    size_t got = 0;
    EXPECT_TRUE(source.read(buffer.data(), buffer.size(), got).ok());
    if (got == 0) return all;
    all.append(buffer, 0, got);
  }
}

class FileSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the trailing X's in place, so the pattern must be a writable string and
    // is copied to dir only afterwards.
    std::string pattern = (fs::temp_directory_path() / "travero-source-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FileSourceTest, ReadsAPlainFileAndRefusesTheRest) {
  // The temporary stream is destroyed at the end of this statement, which flushes the bytes before
  // the file is opened for reading.
  std::ofstream(dir / "f.TRV", std::ios::binary) << "line one\r\nline two\r\n";
  std::unique_ptr<FileSource> source;
  ASSERT_TRUE(FileSource::open((dir / "f.TRV").string(), source).ok());
  // With full reads of 3 bytes, the third piece is bytes 6 to 8, so the first CR and its LF arrive
  // in separate reads.
  EXPECT_EQ(readAll(*source, 3), "line one\r\nline two\r\n");
  EXPECT_EQ(FileSource::open((dir / "nosuch").string(), source).kind(), StatusKind::kFileNotFound);
  Status directory = FileSource::open(dir.string(), source);
  EXPECT_EQ(directory.kind(), StatusKind::kFailed);
  EXPECT_EQ(directory.message(), "Is a directory");
  EXPECT_EQ(FileSource::open("/dev/null", source).message(), "Not a regular file");
}

TEST_F(FileSourceTest, ADescriptorGivenStaysTheCallers) {
  std::ofstream(dir / "f", std::ios::binary) << "abc";
  int fd = ::open((dir / "f").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  {
    // The inner scope destroys the source before the descriptor is tested; lseek would return -1
    // had the destructor closed it.
    FileSource source(fd);
    EXPECT_EQ(readAll(source, 2), "abc");
  }
  EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);  // still open
  EXPECT_EQ(close(fd), 0);
}

// How a program outside the menu reads a survey: from a path, every record.
TEST_F(FileSourceTest, ASurveyReadFromAPathWithNoLimit) {
  ProgramState state = testing::freshState(500);
  state.stationPrefix = "far";
  for (int i = 0; i < 500; ++i) {
    state.stations.append({testing::numbered("P", i), "P0", 1, 2, 3, " c1", 4, 5, float(i), 7, ""});
  }
  std::ofstream(dir / "s.TRV", std::ios::binary) << surveyFileText(state);
  std::unique_ptr<FileSource> source;
  ASSERT_TRUE(FileSource::open((dir / "s.TRV").string(), source).ok());
  // Starts at -1 so that the increment in the callback gives 0 for the first record; a lost,
  // repeated or reordered record then fails the name check.
  long last = -1;
  SurveyReading reading = readSurvey(*source, std::nullopt, [&](StationRecord&& r) {
    EXPECT_EQ(r.name, testing::numbered("P", ++last));
    EXPECT_EQ(r.north, float(last));
  });
  EXPECT_TRUE(reading.status.ok());
  EXPECT_EQ(reading.header.stationPrefix, "far");
  EXPECT_EQ(reading.taken, 500);
  EXPECT_EQ(reading.leftOut, 0);
  EXPECT_FALSE(reading.endedInsideRecord);
}

}  // namespace
}  // namespace travero
