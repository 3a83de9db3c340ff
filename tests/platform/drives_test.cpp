// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drives.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/program_state.h"
#include "datafile/save_dialogue.h"
#include "support/test_platform.h"
#include "survey_file/survey_format.h"

namespace travero {
namespace {

namespace fs = std::filesystem;

// A fresh directory, drive C: mapped to it, removed afterwards.
class RealDrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "travero-drives-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  void put(const std::string& name, const std::string& contents) {
    std::ofstream(dir / name, std::ios::binary) << contents;
  }
  std::string get(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  Status save(const std::string& name, const std::string& contents) {
    std::unique_ptr<FileWriter> writer;
    Status result = drives.create("C:", name, writer);
    if (result.ok()) result = writer->write(contents);
    if (result.ok()) result = writer->commit();
    return result;
  }

  fs::path dir;
  RealDrives drives{{{'C', ""}}};  // replaced once dir exists
  void map() { drives = RealDrives({{'C', dir.string()}}); }
};

TEST_F(RealDrivesTest, DrivesAreReadyOnlyWhenMappedToADirectory) {
  put("plain", "x");
  RealDrives d(
      {{'C', dir.string()}, {'D', (dir / "missing").string()}, {'E', (dir / "plain").string()}});
  EXPECT_EQ(d.probe("C:", "nosuch").kind(), StatusKind::kFileNotFound);
  EXPECT_EQ(d.probe("c:", "plain").kind(), StatusKind::kOk);  // letters in either case
  EXPECT_EQ(d.probe("D:", "x").kind(), StatusKind::kDriveNotReady);
  EXPECT_EQ(d.probe("E:", "x").kind(), StatusKind::kDriveNotReady);
  EXPECT_EQ(d.probe("F:", "x").kind(), StatusKind::kDriveNotReady);
  EXPECT_EQ(d.probe("%:", "x").kind(), StatusKind::kDriveNotReady);
  FileListing listing;
  ASSERT_TRUE(d.list("a:", "", listing).ok());  // A: is the current directory by default
  EXPECT_EQ(fs::path(listing.directory), fs::canonical(fs::current_path()));
}

TEST_F(RealDrivesTest, TheEnvironmentMapsTheDrives) {
  setenv("TRAVERO_DRIVE_Q", dir.c_str(), 1);
  RealDrives d = RealDrives::fromEnvironment();
  unsetenv("TRAVERO_DRIVE_Q");
  put("here.TRV", "x");
  EXPECT_TRUE(d.probe("Q:", "here.TRV").ok());
  EXPECT_TRUE(d.probe("q:", "here.TRV").ok());
}

TEST_F(RealDrivesTest, NamesResolveExactFirstThenIgnoringCase) {
  map();
  put("Survey.TRV", "mixed");
  std::string contents;
  ASSERT_TRUE(readWholeFile(drives, "C:", "SURVEY.trv", contents).ok());
  EXPECT_EQ(contents, "mixed");
  EXPECT_TRUE(drives.probe("C:", "survey.trv").ok());
  put("survey.trv", "lower");
  ASSERT_TRUE(readWholeFile(drives, "C:", "survey.trv", contents).ok());
  EXPECT_EQ(contents, "lower");
  // Writing replaces the file the name stands for; a new file takes the name as typed.
  ASSERT_TRUE(save("SURVEY.TRV", "new").ok());
  EXPECT_EQ(get("Survey.TRV"), "new");
  ASSERT_TRUE(save("Fresh.Trv", "f").ok());
  EXPECT_EQ(entries(), (std::vector<std::string>{"Fresh.Trv", "Survey.TRV", "survey.trv"}));
}

TEST_F(RealDrivesTest, AWriteNotCommittedLeavesTheOldFileAndNoTrace) {
  map();
  put("keep.TRV", "old");
  {
    std::unique_ptr<FileWriter> writer;
    ASSERT_TRUE(drives.create("C:", "keep.TRV", writer).ok());
    ASSERT_TRUE(writer->write(std::string(3 << 20, 'x')).ok());  // past the buffer: on disk
  }
  EXPECT_EQ(get("keep.TRV"), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"keep.TRV"});
  ASSERT_TRUE(save("keep.TRV", "new\r\n").ok());
  EXPECT_EQ(get("keep.TRV"), "new\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"keep.TRV"});
}

// Room reserved for more than is written is given back at commit: the file
// holds the bytes written and no more, in size as in its blocks on the
// disk; a bound below the bytes, or none, saves the same file.
TEST_F(RealDrivesTest, RoomReservedIsGivenBackAtCommit) {
  map();
  const std::string bytes = std::string(300000, 'x') + "end";
  for (size_t bound : {size_t{0}, size_t{1000}, bytes.size(), size_t{8} << 20}) {
    SCOPED_TRACE(bound);
    std::unique_ptr<FileWriter> writer;
    ASSERT_TRUE(drives.create("C:", "room.TRV", writer).ok());
    writer->reserve(bound);
    ASSERT_TRUE(writer->write(std::string_view(bytes).substr(0, 1000)).ok());
    ASSERT_TRUE(writer->write(std::string_view(bytes).substr(1000)).ok());
    ASSERT_TRUE(writer->commit().ok());
    EXPECT_EQ(get("room.TRV"), bytes);
    struct stat st {};
    ASSERT_EQ(stat((dir / "room.TRV").c_str(), &st), 0);
    EXPECT_LT(static_cast<size_t>(st.st_blocks) * 512, bytes.size() + (size_t{1} << 20));
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"room.TRV"});
}

// A file made new never takes the place of one that appeared while it was
// written, not even a dangling link; the writer is then whole still, and
// commit() may replace what is there.
TEST_F(RealDrivesTest, AFileMadeNewLeavesWhatAppearedMeanwhile) {
  map();
  std::unique_ptr<FileWriter> writer;
  ASSERT_TRUE(drives.create("C:", "new.TRV", writer).ok());
  ASSERT_TRUE(writer->write("ours").ok());
  put("new.TRV", "theirs");
  EXPECT_EQ(writer->commitNew().kind(), StatusKind::kFileExists);
  EXPECT_EQ(get("new.TRV"), "theirs");
  ASSERT_TRUE(writer->commit().ok());
  EXPECT_EQ(get("new.TRV"), "ours");
  EXPECT_EQ(entries(), std::vector<std::string>{"new.TRV"});

  ASSERT_TRUE(drives.create("C:", "link.TRV", writer).ok());
  ASSERT_TRUE(writer->write("ours").ok());
  fs::create_symlink(dir / "nowhere", dir / "link.TRV");
  EXPECT_EQ(writer->commitNew().kind(), StatusKind::kFileExists);
  writer.reset();  // given up: no trace
  EXPECT_TRUE(fs::is_symlink(dir / "link.TRV"));
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"link.TRV", "new.TRV"}));

  ASSERT_TRUE(drives.create("C:", "free.TRV", writer).ok());
  ASSERT_TRUE(writer->write("ours").ok());
  ASSERT_TRUE(writer->commitNew().ok());
  EXPECT_EQ(get("free.TRV"), "ours");
}

// The rescue places: the home folder, then the temporary folder, whose
// files only their owner may read; the environment names both.
TEST_F(RealDrivesTest, TheRescuePlacesAreHomeAndTheTemporaryFolder) {
  const fs::path home = dir / "home";
  const fs::path temporary = dir / "tmp";
  fs::create_directory(home);
  fs::create_directory(temporary);
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  const char* oldTemporary = std::getenv("TMPDIR");
  const std::string savedTemporary = oldTemporary != nullptr ? oldTemporary : "";
  setenv("HOME", home.c_str(), 1);
  setenv("TMPDIR", temporary.c_str(), 1);
  RealDrives d = RealDrives::fromEnvironment();
  unsetenv("HOME");
  unsetenv("TMPDIR");
  RealDrives noHome = RealDrives::fromEnvironment();
  if (oldHome != nullptr) setenv("HOME", savedHome.c_str(), 1);
  if (oldTemporary != nullptr) setenv("TMPDIR", savedTemporary.c_str(), 1);

  const std::vector<RescuePlace> places = d.rescuePlaces();
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].folder, home.string());
  EXPECT_EQ(places[1].folder, temporary.string());
  const std::vector<RescuePlace> fewer = noHome.rescuePlaces();
  ASSERT_EQ(fewer.size(), 1u);
  EXPECT_EQ(fewer[0].folder, "/tmp");
  EXPECT_EQ(fewer[0].drive, places[1].drive);

  const mode_t mask = umask(022);
  for (const RescuePlace& place : places) {
    std::unique_ptr<FileWriter> writer;
    ASSERT_TRUE(d.create(place.drive, "RESCUE.TRV", writer).ok()) << place.folder;
    ASSERT_TRUE(writer->write("stations").ok());
    ASSERT_TRUE(writer->commitNew().ok());
    struct stat info {};
    ASSERT_EQ(stat((fs::path(place.folder) / "RESCUE.TRV").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, place.folder == home.string() ? 0644u : 0600u) << place.folder;
    FileListing listing;
    ASSERT_TRUE(d.list(place.drive, "", listing).ok());
    EXPECT_EQ(listing.directory, fs::canonical(place.folder).string());
  }
  umask(mask);
}

TEST_F(RealDrivesTest, BadNamesAndOtherFailuresAreToldApart) {
  map();
  fs::create_directory(dir / "sub");
  std::string contents;
  EXPECT_EQ(readWholeFile(drives, "C:", "a/b", contents).kind(), StatusKind::kBadName);
  EXPECT_EQ(drives.probe("C:", "..").kind(), StatusKind::kBadName);
  EXPECT_EQ(readWholeFile(drives, "C:", std::string(300, 'n'), contents).kind(),
            StatusKind::kBadName);
  Status directory = readWholeFile(drives, "C:", "sub", contents);
  EXPECT_EQ(directory.kind(), StatusKind::kFailed);
  EXPECT_EQ(directory.message(), "Is a directory");
  Status replace = save("sub", "x");
  EXPECT_EQ(replace.kind(), StatusKind::kFailed);
  EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

// A name with a control character could be typed by accident (an Escape at
// a prompt) and would be a trap in any listing: it is a bad name.
TEST_F(RealDrivesTest, ANameHoldingAControlCharacterIsABadName) {
  map();
  const std::string bad[] = {"\x1b.TRV",          "a\tb", "a\rb", std::string("a\0b", 3), "x\x7f",
                             "\xc2\x9b\x32J.TRV",  // C1 CSI, then "2J"
                             "line\nend"};
  for (const std::string& name : bad) {
    EXPECT_TRUE(isBadName(name)) << ::testing::PrintToString(name);
    EXPECT_EQ(save(name, "x").kind(), StatusKind::kBadName) << ::testing::PrintToString(name);
  }
  EXPECT_TRUE(entries().empty());
  for (const char* name : {"plain.TRV", "caf\xc3\xa9.TRV", "\xc2\xa0gap", "a b"}) {
    EXPECT_FALSE(isBadName(name)) << name;
    EXPECT_TRUE(save(name, "x").ok()) << name;
  }
}

// Probes and reads `name` on `dir` as drive A:; exits 0 when both were
// refused as other failures. SIGALRM ends a process that hangs instead.
void openSpecialFile(const std::string& dir, const std::string& name) {
  alarm(2);
  RealDrives d({{'A', dir}});
  std::string contents;
  Status probed = d.probe("A:", name);
  Status read = readWholeFile(d, "A:", name, contents);
  std::cerr << probed.message() << " then " << read.message();
  std::exit(probed.kind() == StatusKind::kFailed && read.kind() == StatusKind::kFailed ? 0 : 1);
}

// A pipe or a device among the files would block the program or feed it
// forever; a directory cannot be saved over. Each is refused up front.
TEST_F(RealDrivesTest, OnlyPlainFilesAreOpened) {
  ASSERT_EQ(mkfifo((dir / "pipe.TRV").c_str(), 0666), 0);
  fs::create_symlink("/dev/zero", dir / "zero.TRV");
  fs::create_directory(dir / "sub.TRV");
  EXPECT_EXIT(openSpecialFile(dir.string(), "pipe.TRV"), ::testing::ExitedWithCode(0),
              "Not a regular file then Not a regular file");
  EXPECT_EXIT(openSpecialFile(dir.string(), "zero.TRV"), ::testing::ExitedWithCode(0),
              "Not a regular file then Not a regular file");
  EXPECT_EXIT(openSpecialFile(dir.string(), "sub.TRV"), ::testing::ExitedWithCode(0),
              "Is a directory then Is a directory");
}

TEST_F(RealDrivesTest, ListsMatchingFilesSortedWithTheFreeSpace) {
  map();
  for (const char* name : {"b.TRV", "A.trv", "c.dat", ".hidden.TRV", "x.TRVX"}) put(name, "x");
  fs::create_directory(dir / "d.TRV");
  FileListing listing;
  ASSERT_TRUE(drives.list("C:", "*.TRV", listing).ok());
  EXPECT_EQ(listing.names, (std::vector<std::string>{"A.trv", "b.TRV"}));
  EXPECT_EQ(fs::path(listing.directory), fs::canonical(dir));
  EXPECT_GT(listing.freeBytes, 0u);
  ASSERT_TRUE(drives.list("C:", "", listing).ok());
  EXPECT_EQ(listing.names, (std::vector<std::string>{"A.trv", "b.TRV", "c.dat", "x.TRVX"}));
}

TEST_F(RealDrivesTest, AWriteProtectedDirectoryOrFileIsToldApart) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root writes through any permission; see the MemoryDrives test";
  map();
  put("old.TRV", "old");
  fs::permissions(dir / "old.TRV", fs::perms::owner_read);
  EXPECT_EQ(save("old.TRV", "new").kind(), StatusKind::kWriteProtected);
  EXPECT_EQ(get("old.TRV"), "old");
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(save("new.TRV", "new").kind(), StatusKind::kWriteProtected);
  std::string contents;
  EXPECT_TRUE(readWholeFile(drives, "C:", "old.TRV", contents).ok());  // reading still works
}

// Saves 1000 stations to A:survey.TRV in `dir` under a file-size limit of
// 4 KiB; prints the transcript on standard error and exits 0 when the save
// was refused.
void saveUnderFileSizeLimit(const std::string& dir) {
  std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
  rlimit limit{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &limit);
  testing::TestPlatform tp;
  RealDrives real({{'A', dir}});
  Platform platform{tp.console, tp.printer, tp.graphics, real};
  ProgramState state = testing::freshState(1000);
  for (int i = 0; i < 1000; ++i) {
    std::string name(1, 'S');
    name += std::to_string(i);
    state.stations.append({name, "", 1, 2, 3, "", 4, 5, 6, 7, ""});
  }
  bool written = writeSurveyFile(state, platform, DataFileName{"A:", "survey.TRV"});
  std::cerr << tp.transcript();
  std::exit(written ? 1 : 0);
}

// A disk that fills part way: the save is reported and the file saved
// before is untouched.
TEST_F(RealDrivesTest, AFullDiskPartWayKeepsTheSavedFile) {
  map();
  put("survey.TRV", "saved before\r\n");
  EXPECT_EXIT(saveUnderFileSizeLimit(dir.string()), ::testing::ExitedWithCode(0),
              "Can't write A:survey.TRV: File too large");
  EXPECT_EQ(get("survey.TRV"), "saved before\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"survey.TRV"});
}

}  // namespace
}  // namespace travero
