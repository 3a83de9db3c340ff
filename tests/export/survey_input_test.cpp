#include "export/survey_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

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

}  // namespace
}  // namespace travero
