// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile/save_dialogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "app/throw_out.h"
#include "datafile/state_file.h"
#include "support/test_platform.h"

namespace travero {
namespace {

// Checks saving a survey from the typed name to the file on the drive, and throwing the data out,
// which may save first. saveDialogue asks for the name, asks again before it replaces a file, and
// returns true when the survey was written; throwOut relies on that answer before it empties the
// table. The tests run on scripted keys and on drives in memory that can be made full,
// write-protected or short of memory. They compare the dialogue, the files and the station count,
// since a save that fails must leave both the old file and the table as they were.
constexpr const char* kDefaults = "Default drive is A:  Default extension is .TRV\n";
// The title line appears on the console once the writing begins. Where a transcript lacks it, the
// dialogue ended before that, as with a declined overwrite or a write-protected disk; a full disk
// is noticed after it.
constexpr const char* kDescription = "TRAVERO1 - preliminary land survey reduction\n";
// Not a survey at all, so a file that was replaced cannot be taken for one that was kept.
constexpr const char* kOldFile = "an earlier survey\r\n";

// A table of two stations, the dialogue on keys of the test, and drive A:
// already holding a survey.TRV.
struct Saving {
  explicit Saving(std::string keys) : tp(std::move(keys)) {
    state.stationPrefix = "job";
    state.stations.append({"J1", "", 0, 0, 0, " c0 t0", 0, 0, 100, 200, "start"});
    state.stations.append({"J2", "J1", 90, 50, 0, " c90 t50", 0, 50, 100, 250, ""});
    tp.drives.files["A:"]["survey.TRV"] = kOldFile;
  }
  // Returned as const, so the tests must use at(), which throws for a missing name where [] would
  // add an empty file and spoil the count.
  const std::map<std::string, std::string>& driveA() { return tp.drives.files["A:"]; }

  testing::TestPlatform tp;
  ProgramState state = testing::freshState();
};

TEST(SaveDialogue, WritesANewFileUnderTheFullName) {
  Saving s("new\n");
  EXPECT_TRUE(saveDialogue(s.state, s.tp.platform));
  EXPECT_EQ(s.driveA().at("new.TRV"), surveyFileText(s.state));
  EXPECT_EQ(s.tp.transcript(), std::string(kDefaults) + "Whacha name it? new\n" + kDescription);
  // Saving leaves the table filled; emptying it is up to throwOut.
  EXPECT_EQ(s.state.stationCount(), 2);
}

TEST(SaveDialogue, TheTypedDriveAndExtensionBecomeTheDefaults) {
  Saving s("b:new.dat\n");
  // Naming the entry is enough to create it: the [] of a map inserts an empty drive B:, which
  // makes the drive ready. The typed b: finds it in spite of the case.
  s.tp.drives.files["B:"];
  EXPECT_TRUE(saveDialogue(s.state, s.tp.platform));
  EXPECT_EQ(s.tp.drives.files["B:"].at("new.dat"), surveyFileText(s.state));
  EXPECT_EQ(s.state.dataDrive, "b:");
  EXPECT_EQ(s.state.dataExtension, ".dat");
}

TEST(SaveDialogue, AnEmptyNameWritesNothing) {
  Saving s("\n");
  EXPECT_FALSE(saveDialogue(s.state, s.tp.platform));
  EXPECT_EQ(s.driveA().size(), 1u);
  EXPECT_EQ(s.tp.transcript(), std::string(kDefaults) + "Whacha name it?\n");
}

TEST(SaveDialogue, OnlyYOverwritesAnExistingFile) {
  struct Case {
    const char* keys;
    bool written;
    const char* answerShown;
  };
  const Case cases[] = {
      {"survey\n\n", false, "Overwrite file? N\n"},  // Enter leaves the N
      {"survey\nn", false, "Overwrite file? N\n"},
      {"survey\nx", false, "Overwrite file? X\n"},
      {"survey\ny", true, "Overwrite file? Y\n"},
      {"SURVEY.trv\nY", true, "Overwrite file? Y\n"},  // the name differs only in case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Saving s(c.keys);
    EXPECT_EQ(saveDialogue(s.state, s.tp.platform), c.written);
    EXPECT_EQ(s.driveA().size(), 1u);  // never a second file
    // For "SURVEY.trv" the new text must stand under the old spelling, survey.TRV.
    EXPECT_EQ(s.driveA().at("survey.TRV"), c.written ? surveyFileText(s.state) : kOldFile);
    std::string transcript = s.tp.transcript();
    EXPECT_NE(transcript.find(c.answerShown), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find(kDescription) != std::string::npos, c.written);
  }
}

TEST(SaveDialogue, ADriveThatIsNotReadyIsNamedAndNothingWritten) {
  // No entry is made for B: here, so the drive is not ready. The k answers "Stroke my key".
  Saving s("B:x\nk");
  EXPECT_FALSE(saveDialogue(s.state, s.tp.platform));
  EXPECT_EQ(s.tp.transcript(), std::string(kDefaults) +
                                   "Whacha name it? B:x\n"
                                   "Waddya mean, drive B:?\n"
                                   "Stroke my key. ¿\n");
  // The default moves to B: although nothing could be written there.
  EXPECT_EQ(s.state.dataDrive, "B:");
  EXPECT_EQ(s.state.stationCount(), 2);
}

TEST(SaveDialogue, AWriteProtectedDiskKeepsTheOldFile) {
  ASSERT_EQ(kWriteProtectMessage.size(), 80u);
  // Y agrees to the overwrite and k answers "Stroke my key": the write protection is noticed after
  // the question and before the title line.
  Saving s("survey\nYk");
  s.tp.drives.writeProtected.insert("A:");
  EXPECT_FALSE(saveDialogue(s.state, s.tp.platform));
  EXPECT_EQ(s.driveA().at("survey.TRV"), kOldFile);
  // The 80 characters fill the row; the line end starts no empty one.
  EXPECT_EQ(s.tp.transcript(), std::string(kDefaults) +
                                   "Whacha name it? survey\n"
                                   "Overwrite file? Y\n"
                                   "If you really want it on this disk then you'll have to remove "
                                   "the write protect.\n"
                                   "Stroke my key. ¿\n");
  EXPECT_EQ(s.state.stationCount(), 2);
}

TEST(SaveDialogue, AFullDiskIsReportedAndTheOldFileKept) {
  Saving s("survey\nY");
  // Less room than the survey needs, so the failure comes when the writing has begun and the user
  // has already agreed to replace the file. The old text must survive even then.
  s.tp.drives.spaceLeft["A:"] = 100;
  EXPECT_FALSE(saveDialogue(s.state, s.tp.platform));
  EXPECT_EQ(s.driveA().at("survey.TRV"), kOldFile);
  EXPECT_EQ(s.tp.transcript(), std::string(kDefaults) +
                                   "Whacha name it? survey\n"
                                   "Overwrite file? Y\n" +
                                   kDescription +
                                   "Can't write A:survey.TRV: No space left on device\n");
  EXPECT_EQ(s.state.stationCount(), 2);
  EXPECT_EQ(s.state.stations.row(1).name, "J2");
}

TEST(SaveDialogue, ABadNameIsReported) {
  Saving s("a/b\n");
  EXPECT_FALSE(saveDialogue(s.state, s.tp.platform));
  EXPECT_NE(s.tp.transcript().find("Can't write A:a/b.TRV: Bad file name\n"), std::string::npos);
}

TEST(ThrowOut, EmptiesTheTableOnlyWhenSavedOrToldNo) {
  struct Case {
    const char* keys;
    int countAfter;
    bool kept;  // "Nothing was saved, so I kept the data."
  };
  // The first key answers "Wanna save it first?" and the rest go to the save dialogue. N empties
  // the table without it. With "\n\n" the first Enter says yes and the second gives an empty name,
  // so nothing is saved and both stations stay.
  const Case cases[] = {
      {"N", 0, false},          {"n", 0, false}, {"\nnew\n", 0, false},  // Enter is yes; saved
      {"Ysurvey\nY", 0, false},                                          // saved over the old file
      {"\n\n", 2, true},                                                 // no name
      {"Ysurvey\n\n", 2, true},                                          // overwrite declined
      {"YB:x\nk", 2, true},                                              // drive not ready
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Saving s(c.keys);
    throwOut(s.state, s.tp.platform);
    EXPECT_EQ(s.state.stationCount(), c.countAfter);
    std::string transcript = s.tp.transcript();
    // rfind with position 0 can match at the start alone, so this checks that the transcript
    // begins with the question.
    EXPECT_EQ(transcript.rfind("Wanna save it first? ", 0), 0u) << transcript;
    EXPECT_EQ(transcript.find("Nothing was saved, so I kept the data.\n") != std::string::npos,
              c.kept)
        << transcript;
    // No key may be left over: that would mean a question the row counts on was not asked.
    EXPECT_TRUE(s.tp.keyboard.exhausted());
  }
}

// Another program makes the file while W writes it, as if both had
// saved under one new name at once: the question comes after the title
// line, and only 'Y' replaces the other program's file.
TEST(SaveDialogue, AFileMadeMeanwhileIsReplacedOnlyWhenAsked) {
  for (const char* answer : {"n", "\n", "y"}) {
    SCOPED_TRACE(answer);
    Saving s(std::string("new\n") + answer);
    // The name is free when the dialogue first looks, so no question comes before the title line.
    // The file turns up during the writing.
    s.tp.drives.madeMeanwhile["new.TRV"] = kOldFile;
    const bool replace = answer[0] == 'y';
    EXPECT_EQ(saveDialogue(s.state, s.tp.platform), replace);
    EXPECT_EQ(s.driveA().at("new.TRV"), replace ? surveyFileText(s.state) : kOldFile);
    // Both n and Enter are shown as N, and the question is asked once.
    EXPECT_EQ(s.tp.transcript(), std::string(kDefaults) + "Whacha name it? new\n" + kDescription +
                                     "Overwrite file? " + (replace ? "Y" : "N") + "\n");
  }
}

// Drives whose writes run out of memory after the first piece.
class NoMemoryDrives : public MemoryDrives {
 public:
  Status create(const std::string& drive, const std::string& name,
                std::unique_ptr<FileWriter>& writer) override {
    std::unique_ptr<FileWriter> real;
    Status made = MemoryDrives::create(drive, name, real);
    // The real writer is wrapped only when there is one. If create fails, its status goes back
    // unchanged and the caller's writer is not touched.
    if (made.ok()) writer = std::make_unique<Failing>(std::move(real));
    return made;
  }

 private:
  struct Failing : FileWriter {
    explicit Failing(std::unique_ptr<FileWriter> real) : real(std::move(real)) {}
    Status write(std::string_view bytes) override {
      // The first call makes writes 1 and goes through, the second makes it 2 and throws. Part of
      // the new file has thus been handed over when memory runs out, which is the harder case for
      // keeping the old one.
      if (++writes > 1) throw std::bad_alloc();
      return real->write(bytes);
    }
    // Both commits pass straight through, so a commit made after the failed write would reach the
    // real drive and show up in the file.
    Status commit() override { return real->commit(); }
    Status commitNew() override { return real->commitNew(); }
    std::unique_ptr<FileWriter> real;
    int writes = 0;
  };
};

TEST(WriteSurveyFile, MemoryRunningOutIsToldAndLeavesTheOldFile) {
  testing::TestPlatform tp;
  NoMemoryDrives drives;
  drives.files["A:"]["survey.TRV"] = kOldFile;
  // The platform is put together by hand to swap in the failing drives, while the console stays
  // that of tp, where the transcript is read.
  Platform platform{tp.console, tp.printer, tp.graphics, drives};
  ProgramState state = testing::freshState();
  state.stations.append({"J1", "", 0, 0, 0, " c0 t0", 0, 0, 100, 200, "start"});
  // Called directly, without the dialogue, so no overwrite question appears although the file
  // exists. The exception must not get out: it becomes a false result and a message like that of
  // other write failures.
  EXPECT_FALSE(writeSurveyFile(state, platform, DataFileName{"A:", "survey.TRV"}));
  EXPECT_EQ(tp.transcript(),
            std::string(kDescription) + "Can't write A:survey.TRV: Cannot allocate memory\n");
  EXPECT_EQ(drives.files["A:"]["survey.TRV"], kOldFile);
  EXPECT_EQ(state.stationCount(), 1);
}

}  // namespace
}  // namespace travero
