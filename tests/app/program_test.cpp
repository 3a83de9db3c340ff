// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/program.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/rescue_file.h"
#include "platform/console.h"
#include "platform/signals.h"
#include "support/test_platform.h"
#include "survey_file/survey_format.h"
#include "survey_file/survey_reader.h"

namespace travero {
namespace {

// Start-up past the questions, then one station assigned (st0 at 0, 0).
constexpr const char* kOneStation = "\nnBAnst0\n0\n0\n\n";
// And a second one shot from it.
constexpr const char* kTwoStations = "\nnBAnst0\n0\n0\n\nSY1\n\n0\n10\n\n\n";

// Keys one at a time, as a terminal or a script gives them, that end for
// the reason the test chooses.
class EndingKeys : public KeyboardDevice {
 public:
  EndingKeys(const std::string& typed, bool scripted, KeysEnded end)
      : scripted_(scripted), end_(end) {
    for (char c : typed) keys_.push_back(c == '\n' ? "\r" : std::string(1, c));
  }
  // After the keys, the keyboard throws instead: a fault of the program.
  void breakAtTheEnd(std::function<void()> fault) { fault_ = std::move(fault); }
  // As the last key is handed out, `last` runs.
  void atTheLastKey(std::function<void()> last) { last_ = std::move(last); }
  std::optional<std::string> readKey() override {
    if (keys_.empty() && fault_) fault_();
    if (keys_.empty()) return std::nullopt;
    std::string key = keys_.front();
    keys_.pop_front();
    if (keys_.empty() && last_) last_();
    return key;
  }
  bool scripted() const override { return scripted_; }
  KeysEnded whyEnded() const override { return end_; }

 private:
  std::deque<std::string> keys_;
  std::function<void()> fault_;
  std::function<void()> last_;
  bool scripted_;
  KeysEnded end_;
};

// The order of the members matters: tp is built on keyboard, and drives and out refer into tp, so
// each must be declared after what it uses.
struct EndedRun {
  EndedRun(const std::string& typed, bool scripted, KeysEnded end = {})
      : keyboard(typed, scripted, end) {}
  int run() { return runProgram(tp.platform, errors); }
  // Indexing the map creates a missing entry, so a file that was not written reads as empty text,
  // and the call itself leaves an entry behind.
  std::string rescued(const std::string& name) { return drives.files["A:"][name]; }

  EndingKeys keyboard;
  testing::TestPlatform tp{keyboard};
  MemoryDrives& drives = tp.drives;
  std::ostringstream& out = tp.out;
  std::ostringstream errors;
};

const KeysEnded kHangUp{KeysEnded::Reason::kStopSignal, SIGHUP};
const KeysEnded kTerminated{KeysEnded::Reason::kStopSignal, SIGTERM};
const KeysEnded kInterrupted{KeysEnded::Reason::kStopSignal, SIGINT};
const KeysEnded kQuit{KeysEnded::Reason::kStopSignal, SIGQUIT};
const KeysEnded kReadError{KeysEnded::Reason::kReadError, EIO};
const KeysEnded kBadDescriptor{KeysEnded::Reason::kReadError, EBADF};

// A terminal's keys end only when the terminal is gone: a hang-up.
TEST(Rescue, KeysEndingAtATerminalSaveTheTableInARescueFile) {
  EndedRun r(kTwoStations, false);
  EXPECT_EQ(r.run(), 128 + SIGHUP);
  EXPECT_EQ(r.errors.str(),
            "travero: hang-up\n"
            "travero: 2 stations saved in A:RESCUE.TRV (A:\\/RESCUE.TRV)\n");
  ParsedSurvey back = parseSurveyFile(r.rescued("RESCUE.TRV"));
  ASSERT_TRUE(back.headerComplete);
  EXPECT_FALSE(back.endedInsideRecord);
  ASSERT_EQ(back.records.size(), 2u);
  EXPECT_EQ(back.records[0].name, "st0");
  EXPECT_EQ(back.records[1].name, "prefix1");
  EXPECT_EQ(back.records[1].fromName, "st0");
  EXPECT_FLOAT_EQ(back.records[1].north, 10);
  EXPECT_EQ(back.header.stationPrefix, "prefix");
}

TEST(Rescue, WhoseKeysEndedForWhatReasonDecidesIt) {
  struct Case {
    const char* what;
    bool scripted;
    KeysEnded end;
    int status;
    const char* firstLine;
    bool rescued;
  };
  const Case cases[] = {
      {"end of a script", true, {}, 1, "travero: end of input\n", false},
      {"read error of a script", true, kReadError, 1,
       "travero: the keys cannot be read: Input/output error\n", false},
      {"hang-up of a script", true, kHangUp, 128 + SIGHUP, "travero: hang-up\n", true},
      {"termination of a script", true, kTerminated, 128 + SIGTERM, "travero: terminated\n", true},
      {"interrupt of a script", true, kInterrupted, 128 + SIGINT, "travero: interrupted\n", true},
      {"quit signal of a script", true, kQuit, 128 + SIGQUIT, "travero: quit signal\n", true},
      {"end of the keys at a terminal", false, {}, 128 + SIGHUP, "travero: hang-up\n", true},
      {"read error of a terminal gone", false, kReadError, 128 + SIGHUP, "travero: hang-up\n",
       true},
      {"other read error at a terminal", false, kBadDescriptor, 1,
       "travero: the keys cannot be read: Bad file descriptor\n", true},
      {"hang-up at a terminal", false, kHangUp, 128 + SIGHUP, "travero: hang-up\n", true},
      {"Ctrl-C at a terminal", false, kInterrupted, 128 + SIGINT, "travero: interrupted\n", true},
      {"Ctrl-\\ at a terminal", false, kQuit, 128 + SIGQUIT, "travero: quit signal\n", true},
  };
  for (const Case& c : cases) {
    EndedRun r(kOneStation, c.scripted, c.end);
    EXPECT_EQ(r.run(), c.status) << c.what;
    const std::string errors = r.errors.str();
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1), c.firstLine) << c.what;
    EXPECT_EQ(r.drives.files["A:"].count("RESCUE.TRV"), c.rescued ? 1u : 0u) << c.what;
    if (c.rescued) {
      EXPECT_NE(errors.find("1 station saved in A:RESCUE.TRV"), std::string::npos) << c.what;
    }
  }
}

// A stop signal noted before the run is over wins over the end of a
// script's keys and over Q. Run in a child of its own, since the note and
// the handlers belong to the process: 0 when the run ended as stopped.
void signalAsTheRunEnds(int signo, bool withQ) {
  installSignalHandlers();
  EndedRun r(std::string(kOneStation) + (withQ ? "Q" : ""), true);
  if (withQ) {
    r.keyboard.atTheLastKey([signo] { raise(signo); });
  } else {
    r.keyboard.breakAtTheEnd([signo] { raise(signo); });  // and then the keys end
  }
  const int status = r.run();
  const std::string errors = r.errors.str();
  if (status != 128 + signo) std::exit(1);
  if (errors.find("travero: terminated\n") != 0 && errors.find("travero: hang-up\n") != 0) {
    std::exit(2);
  }
  std::exit(parseSurveyFile(r.rescued("RESCUE.TRV")).records.size() == 1 ? 0 : 3);
}

TEST(Rescue, AStopSignalAsTheRunEndsWins) {
  for (int signo : {SIGTERM, SIGHUP}) {
    for (bool withQ : {false, true}) {
      EXPECT_EXIT(signalAsTheRunEnds(signo, withQ), ::testing::ExitedWithCode(0), "")
          << signo << (withQ ? " with Q" : " at the end of the keys");
    }
  }
}

TEST(Rescue, AnEmptyTableOrQuitSavesNothing) {
  EndedRun empty("\nnB", false, kHangUp);
  EXPECT_EQ(empty.run(), 128 + SIGHUP);
  EXPECT_EQ(empty.errors.str(), "travero: hang-up\n");
  EXPECT_TRUE(empty.drives.files["A:"].empty());

  // The table holds a station here, so it is the Q that keeps it from being rescued.
  EndedRun quit(std::string(kOneStation) + "Q", false, kHangUp);
  EXPECT_EQ(quit.run(), 0);
  EXPECT_EQ(quit.errors.str(), "");
  EXPECT_TRUE(quit.drives.files["A:"].empty());
}

TEST(Rescue, NoFileIsEverOverwritten) {
  EndedRun r(kOneStation, false);
  r.drives.files["A:"]["RESCUE.TRV"] = "first";
  r.drives.files["A:"]["rescue1.trv"] = "second";  // names differ only in case
  EXPECT_EQ(r.run(), 128 + SIGHUP);
  EXPECT_EQ(r.rescued("RESCUE.TRV"), "first");
  EXPECT_EQ(r.rescued("rescue1.trv"), "second");
  EXPECT_TRUE(parseSurveyFile(r.rescued("RESCUE2.TRV")).headerComplete);
  EXPECT_NE(r.errors.str().find("saved in A:RESCUE2.TRV"), std::string::npos);
}

TEST(Rescue, AFailedRescueIsSaidAndTheStatusStays) {
  EndedRun notReady(kOneStation, false, kTerminated);
  notReady.drives.files.erase("A:");
  EXPECT_EQ(notReady.run(), 128 + SIGTERM);
  EXPECT_EQ(notReady.errors.str(),
            "travero: terminated\n"
            "travero: 1 station could not be saved on drive A: (Drive not ready)\n");

  EndedRun full(kOneStation, false);
  full.drives.spaceLeft["A:"] = 100;
  EXPECT_EQ(full.run(), 128 + SIGHUP);
  EXPECT_NE(full.errors.str().find("1 station could not be saved on drive A: ("),
            std::string::npos);
  EXPECT_TRUE(full.drives.files["A:"].empty());
}

// Drive A: that cannot take the rescue sends it to the rescue places in
// turn; each place that fails is told, and then where the stations went.
TEST(Rescue, WhereDriveACannotTakeItTheRescueFallsBack) {
  const RescuePlace home{"$HOME", "/home/ann"};
  const RescuePlace temporary{"$TMPDIR", "/tmp"};
  struct Case {
    const char* what;
    std::function<void(MemoryDrives&)> arrange;
    std::vector<RescuePlace> places;
    const char* lines;  // after "travero: hang-up"
    const char* drive;  // where the rescue is, none when nowhere
    const char* name;
  };
  const Case cases[] = {
      {"A: not ready",
       [](MemoryDrives& d) { d.files.erase("A:"); },
       {home, temporary},
       "travero: 1 station could not be saved on drive A: (Drive not ready)\n"
       "travero: 1 station saved in $HOME\\/RESCUE.TRV\n",
       "$HOME",
       "RESCUE.TRV"},
      {"A: full, no home",
       [](MemoryDrives& d) {
         d.spaceLeft["A:"] = 100;
         d.files.erase("$HOME");
       },
       {home, temporary},
       "travero: 1 station could not be saved on drive A: (No space left on device)\n"
       "travero: 1 station could not be saved in /home/ann (no such folder)\n"
       "travero: 1 station saved in $TMPDIR\\/RESCUE.TRV\n",
       "$TMPDIR",
       "RESCUE.TRV"},
      {"A: write-protected, a rescue at home already",
       [](MemoryDrives& d) {
         d.writeProtected.insert("A:");
         d.files["$HOME"]["RESCUE.TRV"] = "an older rescue";
       },
       {home, temporary},
       "travero: 1 station could not be saved on drive A: (Read-only file system)\n"
       "travero: 1 station saved in $HOME\\/RESCUE1.TRV\n",
       "$HOME",
       "RESCUE1.TRV"},
      {"nowhere at all",
       [](MemoryDrives& d) {
         d.files.erase("A:");
         d.files.erase("$HOME");
         d.files.erase("$TMPDIR");
       },
       {home, temporary},
       "travero: 1 station could not be saved on drive A: (Drive not ready)\n"
       "travero: 1 station could not be saved in /home/ann (no such folder)\n"
       "travero: 1 station could not be saved in /tmp (no such folder)\n",
       nullptr,
       nullptr},
      {"no places",
       [](MemoryDrives& d) { d.files.erase("A:"); },
       {},
       "travero: 1 station could not be saved on drive A: (Drive not ready)\n",
       nullptr,
       nullptr},
  };
  for (const Case& c : cases) {
    EndedRun r(kOneStation, false, kHangUp);
    r.drives.files["$HOME"];
    r.drives.files["$TMPDIR"];
    r.drives.places = c.places;
    c.arrange(r.drives);
    EXPECT_EQ(r.run(), 128 + SIGHUP) << c.what;
    EXPECT_EQ(r.errors.str(), std::string("travero: hang-up\n") + c.lines) << c.what;
    if (c.drive != nullptr) {
      ParsedSurvey back = parseSurveyFile(r.drives.files[c.drive][c.name]);
      ASSERT_EQ(back.records.size(), 1u) << c.what;
      EXPECT_EQ(back.records[0].name, "st0") << c.what;
    }
  }
}

// A fault nothing foresaw loses no survey either, scripted or not.
TEST(Rescue, AnUnexpectedErrorSavesTheTableAndSaysWhat) {
  // A script on purpose: the plain end of its keys would save nothing, so the rescue here comes
  // from the fault alone.
  EndedRun scripted(kTwoStations, true);
  scripted.keyboard.breakAtTheEnd([] { throw std::runtime_error("the keyboard broke"); });
  EXPECT_EQ(scripted.run(), kUnexpectedErrorStatus);
  EXPECT_EQ(scripted.errors.str(),
            "travero: stopped by an unexpected error: the keyboard broke\n"
            "travero: 2 stations saved in A:RESCUE.TRV (A:\\/RESCUE.TRV)\n");
  ParsedSurvey back = parseSurveyFile(scripted.rescued("RESCUE.TRV"));
  ASSERT_EQ(back.records.size(), 2u);
  EXPECT_EQ(back.records[1].name, "prefix1");
  EXPECT_FLOAT_EQ(back.records[1].north, 10);

  EndedRun empty("\nnB", false);
  // An int is no std::exception and has no what(), so the message ends without a colon and a
  // reason.
  empty.keyboard.breakAtTheEnd([] { throw 42; });
  EXPECT_EQ(empty.run(), kUnexpectedErrorStatus);
  EXPECT_EQ(empty.errors.str(), "travero: stopped by an unexpected error\n");
  EXPECT_TRUE(empty.drives.files["A:"].empty());
}

// A display that fails as the run ends, after a fault of its own.
class BrokenDisplay : public DisplayDevice {
 public:
  void present(const TextScreen&) override {}
  void bell() override {}
  void setCursorShape(CursorShape) override {}
  // Thrown while the first fault is already being dealt with; the other members do nothing, so the
  // run gets that far.
  void finish(TextScreen&) override { throw std::runtime_error("the display broke too"); }
};

// The screen that cannot be finished keeps the table from no rescue.
TEST(Rescue, AScreenThatFailsAtTheEndStillLetsTheTableBeSaved) {
  // The platform is put together by hand here so that BrokenDisplay can take the place of the
  // display.
  EndingKeys keys(kTwoStations, true, {});
  keys.breakAtTheEnd([] { throw std::runtime_error("the keyboard broke"); });
  TextScreen screen;
  BrokenDisplay display;
  Console console(screen, keys, display);
  MemoryPrinter printer;
  PictureScreen graphics{console};
  MemoryDrives drives;
  Platform platform{console, printer, graphics, drives};
  std::ostringstream errors;
  EXPECT_EQ(runProgram(platform, errors), kUnexpectedErrorStatus);
  // The message names the keyboard's fault, the first one; the display's later fault neither
  // replaces it nor adds a line.
  EXPECT_EQ(errors.str(),
            "travero: stopped by an unexpected error: the keyboard broke\n"
            "travero: 2 stations saved in A:RESCUE.TRV (A:\\/RESCUE.TRV)\n");
  EXPECT_EQ(parseSurveyFile(drives.files["A:"]["RESCUE.TRV"]).records.size(), 2u);
}

// Drive A: in memory, whose names cannot be looked at, or which runs out of
// memory as a file is made.
class FaultyDrives : public MemoryDrives {
 public:
  // With lookFailure, every name but those of files there cannot be looked at.
  Status probe(const std::string& drive, const std::string& name) override {
    Status there = MemoryDrives::probe(drive, name);
    // A name that is not there would normally count as free; turning that answer into a failure
    // leaves the rescue unable to tell whether it is. Files that exist are still reported as
    // there.
    if (lookFailure && !there.ok()) return {StatusKind::kFailed, "Permission denied"};
    return there;
  }
  Status create(const std::string& drive, const std::string& name,
                std::unique_ptr<FileWriter>& writer) override {
    // Thrown before the file is made, so the drive is left unchanged.
    if (noMemory) throw std::bad_alloc();
    return MemoryDrives::create(drive, name, writer);
  }
  bool lookFailure = false;
  bool noMemory = false;
};

TEST(Rescue, ARescueThatCannotLookOrGetMemoryIsToldWhy) {
  // These cases call writeRescueFile directly, with no run around it, to see the Status it
  // returns.
  ProgramState state = testing::freshState();
  StationRecord station;
  station.name = station.fromName = "st0";
  state.stations.append(station);
  std::string name;

  FaultyDrives cannotLook;
  cannotLook.lookFailure = true;
  Status written = writeRescueFile(state, cannotLook, name);
  // With no name known to be taken, the reason given is that of the failed look, and nothing is
  // written on a guess.
  EXPECT_EQ(written.message(), "Permission denied");
  EXPECT_TRUE(cannotLook.files["A:"].empty());

  // Names taken and names that cannot be looked at: no name is free.
  FaultyDrives mixed;
  mixed.lookFailure = true;
  // Takes the even numbers from 0 to 998, so RESCUE.TRV and RESCUE2.TRV exist while RESCUE1.TRV
  // cannot be looked at. All thousand names are thus unusable, for two different reasons.
  for (int n = 0; n < 1000; n += 2) mixed.files["A:"][rescueFileName(n)] = "taken";
  EXPECT_EQ(writeRescueFile(state, mixed, name).message(),
            "no name from RESCUE.TRV to RESCUE999.TRV is free");

  FaultyDrives noMemory;
  noMemory.noMemory = true;
  // The bad_alloc must come back as a Status and not escape, because a rescue may itself follow a
  // fault.
  written = writeRescueFile(state, noMemory, name);
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(written.message(), memoryFailure().message());
  // The name that was tried is set even though the write failed.
  EXPECT_EQ(name, "RESCUE.TRV");
}

// A name taken while the rescue is written is not taken from its owner:
// the rescue goes on to the next.
TEST(Rescue, ANameTakenMeanwhileIsLeftToItsOwner) {
  ProgramState state = testing::freshState();
  StationRecord station;
  station.name = station.fromName = "st0";
  state.stations.append(station);
  MemoryDrives drives;
  drives.madeMeanwhile["RESCUE.TRV"] = "another program's";
  std::string name;
  EXPECT_TRUE(writeRescueFile(state, drives, name).ok());
  EXPECT_EQ(name, "RESCUE1.TRV");
  EXPECT_EQ(drives.files["A:"]["RESCUE.TRV"], "another program's");
  EXPECT_EQ(parseSurveyFile(drives.files["A:"]["RESCUE1.TRV"]).records.size(), 1u);
}

TEST(Rescue, FileNamesCountUp) {
  // The first name carries no number; counting shows from 1 on.
  EXPECT_EQ(rescueFileName(0), "RESCUE.TRV");
  EXPECT_EQ(rescueFileName(1), "RESCUE1.TRV");
  EXPECT_EQ(rescueFileName(12), "RESCUE12.TRV");
}

TEST(Rescue, TheScreenIsFinishedBeforeTheRunEnds) {
  EndedRun r(kOneStation, true);
  // The keys end at the command prompt, which is still on screen then and reaches the output only
  // when the screen is finished.
  r.run();
  // The rows still on screen are in the transcript, the last prompt included.
  EXPECT_NE(r.out.str().find("A B C D E H I K L M * O P Q R S T W X ?"), std::string::npos);
}

}  // namespace
}  // namespace travero
