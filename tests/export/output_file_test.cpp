// SPDX-License-Identifier: GPL-2.0-or-later
// Where -o OUT goes: a regular file is replaced through a temporary file, a
// device or a pipe is written straight through, a link is followed, and
// nothing the exporter did not make is ever destroyed. Every node here is
// made by the test in its own directory; no test aims an output at /dev.
#include "platform/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "export/export_program.h"
#include "export_fixture.h"

namespace travero {
namespace {

using testing::Outcome;
using testing::run;
using testing::TemporaryDirectory;

const std::vector<StationRecord> kSurvey = {testing::assigned("A1", 1000, 500),
                                            testing::shot("B", "A1", 90, 20, 0, 1000, 520)};

// What the CSV of kSurvey is, written to standard output.
std::string expectedCsv(const TemporaryDirectory& dir) {
  return run({"--format", "csv", dir.file("s.TRV")}).out;
}

bool isLink(const std::string& path) {
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

TEST(OutputFile, ALinkIsFollowedAndItsTargetReplacedInItsOwnDirectory) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kSurvey));
  std::filesystem::create_directory(dir.file("here"));
  std::filesystem::create_directory(dir.file("there"));
  dir.write("there/real.csv", "old");
  ::chmod(dir.file("there/real.csv").c_str(), 0640);
  std::filesystem::create_symlink("../there/real.csv", dir.file("here/link.csv"));
  // A link to a link to a name that does not exist yet: made at the end.
  std::filesystem::create_symlink("link2.csv", dir.file("here/link1.csv"));
  std::filesystem::create_symlink(dir.file("there/new.csv"), dir.file("here/link2.csv"));

  for (const char* link : {"here/link.csv", "here/link1.csv"}) {
    Outcome r = run({"-o", dir.file(link), dir.file("s.TRV")});
    EXPECT_EQ(r.status, kExportOk) << link << ": " << r.err;
    EXPECT_TRUE(isLink(dir.file(link))) << link << " is a link no longer";
  }
  EXPECT_EQ(dir.read("there/real.csv"), expectedCsv(dir));
  EXPECT_EQ(dir.read("there/new.csv"), expectedCsv(dir));
  EXPECT_EQ(std::filesystem::status(dir.file("there/real.csv")).permissions(),
            std::filesystem::perms(0640));
  // No temporary file stayed behind in either directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("here")), {}), 3);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("there")), {}), 2);
}

TEST(OutputFile, ALinkWhoseTargetCannotBeMadeIsRefusedInOneLine) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kSurvey));
  const std::string target = dir.file("gone/real.csv");
  std::filesystem::create_symlink(target, dir.file("link.csv"));
  Outcome r = run({"-o", dir.file("link.csv"), dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportFailed);
  EXPECT_EQ(r.err, "travero-export: " + dir.file("link.csv") + ": is a link to " + target +
                       ", whose directory " + dir.file("gone") +
                       " cannot be written: no such file or directory\n");
  EXPECT_TRUE(isLink(dir.file("link.csv")));

  std::filesystem::create_symlink("loop.csv", dir.file("loop.csv"));
  r = run({"-o", dir.file("loop.csv"), dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportFailed);
  EXPECT_EQ(r.err,
            "travero-export: " + dir.file("loop.csv") + ": too many levels of symbolic links\n");
}

size_t filesIn(const std::string& directory) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(directory), {}));
}

// A document written in parts goes to the temporary file as it comes; the
// file it replaces stays as it was until the last part, and a document
// dropped unfinished, or one whose file cannot be made, leaves nothing.
TEST(OutputFile, AFileInPartsReplacesItsTargetOnlyWhenFinished) {
  TemporaryDirectory dir;
  dir.write("out.csv", "old");
  OutputTarget target;
  ASSERT_TRUE(decideOutput(dir.file("out.csv"), {{}, "the export", {}}, target).ok());
  {
    FileInParts file(target);
    file.write(std::string(size_t{3} << 20, 'a'));
    file.write("b");
    EXPECT_EQ(dir.read("out.csv"), "old");
    EXPECT_EQ(filesIn(dir.path()), 2u);  // the temporary file beside it
  }
  EXPECT_EQ(dir.read("out.csv"), "old");
  EXPECT_EQ(filesIn(dir.path()), 1u);

  FileInParts file(target);
  file.write("one,");
  file.write("two,");
  EXPECT_TRUE(file.finish("three").ok());
  EXPECT_EQ(dir.read("out.csv"), "one,two,three");
  EXPECT_EQ(filesIn(dir.path()), 1u);

  OutputTarget gone;
  ASSERT_TRUE(decideOutput(dir.file("gone/out.csv"), {{}, "the export", {}}, gone).ok());
  FileInParts nowhere(gone);
  nowhere.write("one,");
  nowhere.write("two,");
  EXPECT_EQ(nowhere.finish("three").message(), "no such file or directory");
  EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(OutputFile, APipeIsWrittenStraightThrough) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kSurvey));
  const std::string fifo = dir.file("out.csv");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, got);
    close(fd);
  });
  Outcome r = run({"-o", fifo, dir.file("s.TRV")});
  reader.join();
  EXPECT_EQ(r.status, kExportOk) << r.err;
  EXPECT_EQ(received, expectedCsv(dir));
  struct stat info {};
  ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"out.csv", "s.TRV"}));
}

// A descriptor the process holds, by its name under /proc/self/fd, is
// written as standard output is; the names of standard output and error
// are decided as descriptors (not written here).
TEST(OutputFile, ADescriptorIsWrittenAsStandardOutputIs) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kSurvey));
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  Outcome r =
      run({"--format", "csv", "-o", "/proc/self/fd/" + std::to_string(ends[1]), dir.file("s.TRV")});
  close(ends[1]);
  std::string received(4096, '\0');
  received.resize(static_cast<size_t>(std::max<ssize_t>(0, read(ends[0], received.data(), 4096))));
  close(ends[0]);
  EXPECT_EQ(r.status, kExportOk) << r.err;
  EXPECT_EQ(received, expectedCsv(dir));

  const std::pair<std::string, int> names[] = {
      {"-", 1}, {"/dev/stdout", 1}, {"/dev/fd/1", 1}, {"/proc/self/fd/1", 1}, {"/dev/stderr", 2}};
  for (const auto& [name, fd] : names) {
    OutputTarget target;
    EXPECT_TRUE(decideOutput(name, {{}, "the export", {}}, target).ok()) << name;
    EXPECT_EQ(target.kind, OutputKind::kDescriptor) << name;
    EXPECT_EQ(target.descriptor, fd) << name;
  }
}

// A character device the test makes (as root it may): written through, and
// still a device after. A block device (a disk) is refused unopened.
TEST(OutputFile, ADeviceIsWrittenThroughAndADiskRefused) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kSurvey));
  const std::string null = dir.file("null.csv");
  const std::string disk = dir.file("disk.csv");
  // 1,3 is the null device; 254 is a block major no driver of this machine
  // is expected to hold.
  if (mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0 ||
      mknod(disk.c_str(), S_IFBLK | 0600, makedev(254, 0)) != 0) {
    GTEST_SKIP() << "this test may not make device nodes";
  }
  Outcome r = run({"-o", null, dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk) << r.err;
  struct stat info {};
  ASSERT_EQ(lstat(null.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));

  r = run({"-o", disk, dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportFailed);
  EXPECT_EQ(r.err, "travero-export: " + disk +
                       ": is a block device (a disk), which the export would destroy\n");
  ASSERT_EQ(lstat(disk.c_str(), &info), 0);
  EXPECT_TRUE(S_ISBLK(info.st_mode));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"disk.csv", "null.csv", "s.TRV"}));
}

// The survey itself, through any name, and any name of a survey file, are
// refused before anything is read or written: the survey stays as it was.
TEST(OutputFile, TheSurveyItselfIsNeverAnOutput) {
  TemporaryDirectory dir;
  const std::string survey = testing::surveyText(kSurvey);
  dir.write("s.TRV", survey);
  std::filesystem::create_hard_link(dir.file("s.TRV"), dir.file("hard.csv"));
  std::filesystem::create_symlink("s.TRV", dir.file("soft.csv"));
  std::filesystem::create_symlink(dir.path(), dir.file("alias"));
  const std::string itself = ": is the file being read (" + dir.file("s.TRV") +
                             "), which the export would destroy: nothing was written";
  const std::string named =
      ": is a survey file's name (.TRV), which the export never writes: give OUT another name";
  const std::pair<std::string, std::string> cases[] = {
      {dir.file("hard.csv"), dir.file("hard.csv") + itself},
      {dir.file("alias/hard.csv"), dir.file("alias/hard.csv") + itself},
      {dir.file("s.TRV"), dir.file("s.TRV") + named},
      {dir.file("other.trv"), dir.file("other.trv") + named},
  };
  for (const auto& [out, message] : cases) {
    Outcome r = run({"--format", "csv", "-o", out, dir.file("s.TRV")});
    EXPECT_EQ(r.status, kExportFailed) << out;
    EXPECT_EQ(r.err, "travero-export: " + message + "\n");
    EXPECT_EQ(dir.read("s.TRV"), survey) << out;
  }
  // A link to the survey is refused by the name it leads to.
  Outcome r = run({"--format", "csv", "-o", dir.file("soft.csv"), dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportFailed);
  EXPECT_NE(r.err.find("soft.csv: is a link to " + dir.file("s.TRV") + ", a survey file's name"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(dir.read("s.TRV"), survey);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"alias", "hard.csv", "s.TRV", "soft.csv"}));
}

// No other survey file is written over either: not through a link, a link
// to a link, a name with ".." in it or a dangling link that would make a
// .TRV file, nor a survey saved under another extension. Each is refused
// with exit 2 and every file stays as it was.
TEST(OutputFile, NoSurveyFileIsWrittenOverThroughAnyName) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kSurvey));
  const std::string other = "Data for TRAVERO\r\nanother survey\r\n";
  dir.write("other.TRV", other);
  dir.write("saved.bak", other);
  std::filesystem::create_directory(dir.file("sub"));
  std::filesystem::create_symlink("other.TRV", dir.file("link.csv"));
  std::filesystem::create_symlink("link.csv", dir.file("link2.csv"));
  std::filesystem::create_symlink("sub/../other.TRV", dir.file("dotted.csv"));
  std::filesystem::create_symlink("fresh.TRV", dir.file("dangling.csv"));
  std::filesystem::create_symlink("saved.bak", dir.file("bak.csv"));
  const std::string named =
      ", a survey file's name (.TRV), which the export never writes: give "
      "OUT another name";
  const std::string begins =
      "a survey file (it begins \"Data for \"), which the export would "
      "destroy: nothing was written";
  const std::pair<std::string, std::string> cases[] = {
      {"link.csv", "is a link to " + dir.file("other.TRV") + named},
      {"link2.csv", "is a link to " + dir.file("other.TRV") + named},
      {"dotted.csv", "is a link to " + dir.file("sub/../other.TRV") + named},
      {"dangling.csv", "is a link to " + dir.file("fresh.TRV") + named},
      {"sub/../other.TRV",
       "is a survey file's name (.TRV), which the export never writes: give "
       "OUT another name"},
      {"saved.bak", "is " + begins},
      {"bak.csv", "is a link to " + dir.file("saved.bak") + ", " + begins},
  };
  for (const auto& [out, reason] : cases) {
    Outcome r = run({"--format", "csv", "-o", dir.file(out), dir.file("s.TRV")});
    EXPECT_EQ(r.status, kExportFailed) << out;
    EXPECT_EQ(r.err, "travero-export: " + dir.file(out) + ": " + reason + "\n");
  }
  EXPECT_EQ(dir.read("other.TRV"), other);
  EXPECT_EQ(dir.read("saved.bak"), other);
  EXPECT_FALSE(std::filesystem::exists(dir.file("fresh.TRV")));
  EXPECT_EQ(dir.names().size(), 9u);

  // A file that merely mentions the words, not at its start, is no survey.
  dir.write("notes.csv", "see Data for TRAVERO\r\n");
  Outcome r = run({"-o", dir.file("notes.csv"), dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk) << r.err;
  EXPECT_EQ(dir.read("notes.csv"), expectedCsv(dir));
}

// The importer writes survey files: its rules refuse no kind of file, and a
// survey file may be its output, as W may replace one.
TEST(OutputFile, RulesWithoutARefusedKindTakeASurveyFile) {
  TemporaryDirectory dir;
  dir.write("old.TRV", "Data for TRAVERO\r\n");
  OutputTarget target;
  EXPECT_TRUE(decideOutput(dir.file("old.TRV"), {{}, "the import", {}}, target).ok());
  EXPECT_EQ(target.kind, OutputKind::kFile);
  EXPECT_EQ(target.path, dir.file("old.TRV"));
}

}  // namespace
}  // namespace travero
