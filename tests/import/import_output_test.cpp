// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/import_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "export/export_fixture.h"

namespace travero {
namespace {

using testing::TemporaryDirectory;

// The mode is set to 0640 before the write, since a file newly made under the common umask of 022
// would come out as 0644 and show that the old permissions were lost.
TEST(ImportOutput, AFileIsReplacedWholeAndKeepsItsPermissions) {
  TemporaryDirectory dir;
  dir.write("out.TRV", "old");
  ::chmod(dir.file("out.TRV").c_str(), 0640);
  std::ostringstream unused;
  EXPECT_TRUE(writeSurveyOutput(dir.file("out.TRV"), "new survey", unused).ok());
  EXPECT_EQ(dir.read("out.TRV"), "new survey");
  struct stat info {};
  ::stat(dir.file("out.TRV").c_str(), &info);
  // The mask drops the file type from st_mode and leaves the permission bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // No temporary file is left beside it.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"out.TRV"});
  EXPECT_TRUE(writeSurveyOutput(dir.file("new.TRV"), "fresh", unused).ok());
  EXPECT_EQ(dir.read("new.TRV"), "fresh");
}

TEST(ImportOutput, ALinkIsFollowedAndItsTargetReplaced) {
  TemporaryDirectory dir;
  std::filesystem::create_directory(dir.file("real"));
  dir.write("real/survey.TRV", "old");
  // The target is relative, so it counts from the link's own directory and not from the directory
  // the test runs in.
  std::filesystem::create_symlink("real/survey.TRV", dir.file("link.TRV"));
  std::filesystem::create_symlink("real/later.TRV", dir.file("dangling.TRV"));
  std::ostringstream unused;
  EXPECT_TRUE(writeSurveyOutput(dir.file("link.TRV"), "through the link", unused).ok());
  // Renaming a new file onto the link's own name would put a plain file in the link's place and
  // leave the target old.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.TRV")));
  EXPECT_EQ(dir.read("real/survey.TRV"), "through the link");
  // A link to a name not yet there makes the file it names.
  EXPECT_TRUE(writeSurveyOutput(dir.file("dangling.TRV"), "made", unused).ok());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.TRV")));
  EXPECT_EQ(dir.read("real/later.TRV"), "made");
}

TEST(ImportOutput, AFifoIsWrittenThroughAndADirectoryRefused) {
  TemporaryDirectory dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader that is there before the writer, so that neither waits.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::ostringstream unused;
  EXPECT_TRUE(writeSurveyOutput(fifo, "down the pipe", unused).ok());
  char got[64] = {};
  // The 13 bytes of "down the pipe" stay in the pipe after the writer has closed it, because the
  // reader is still open.
  EXPECT_EQ(::read(reader, got, sizeof got), 13);
  ::close(reader);
  EXPECT_EQ(std::string(got), "down the pipe");
  struct stat info {};
  ::lstat(fifo.c_str(), &info);
  // The pipe must still be one: replacing it whole, as is done with a file, would leave its reader
  // without the bytes.
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  const Status refused = writeSurveyOutput(dir.path(), "x", unused);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.message(), std::strerror(EISDIR));
}

TEST(ImportOutput, StandardOutputTakesTheBytesAsTheyAre) {
  std::ostringstream out;
  // The length is given because the NUL would otherwise end the string after three bytes.
  EXPECT_TRUE(writeSurveyOutput("-", std::string("a\r\n\0b", 5), out).ok());
  EXPECT_EQ(out.str(), std::string("a\r\n\0b", 5));
}

}  // namespace
}  // namespace travero
