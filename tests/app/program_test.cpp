#include "app/program.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/rescue_file.h"
#include "platform/console.h"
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
  std::optional<std::string> readKey() override {
    if (keys_.empty() && fault_) fault_();
    if (keys_.empty()) return std::nullopt;
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool scripted() const override { return scripted_; }
  KeysEnded whyEnded() const override { return end_; }

 private:
  std::deque<std::string> keys_;
  std::function<void()> fault_;
  bool scripted_;
  KeysEnded end_;
};

struct EndedRun {
  EndedRun(const std::string& typed, bool scripted, KeysEnded end = {})
      : keyboard(typed, scripted, end) {}
  int run() { return runProgram(tp.platform, errors); }
  std::string rescued(const std::string& name) { return drives.files["A:"][name]; }

  EndingKeys keyboard;
  testing::TestPlatform tp{keyboard};
  MemoryDrives& drives = tp.drives;
  std::ostringstream& out = tp.out;
  std::ostringstream errors;
};

const KeysEnded kHangUp{KeysEnded::Reason::kStopSignal, SIGHUP};
const KeysEnded kTerminated{KeysEnded::Reason::kStopSignal, SIGTERM};
const KeysEnded kReadError{KeysEnded::Reason::kReadError, EIO};

TEST(Rescue, KeysEndingAtATerminalSaveTheTableInARescueFile) {
  EndedRun r(kTwoStations, false);
  EXPECT_EQ(r.run(), 1);
  EXPECT_EQ(r.errors.str(),
            "travero: end of input\n"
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
      {"read error at a terminal", false, kReadError, 1,
       "travero: the keys cannot be read: Input/output error\n", true},
      {"hang-up at a terminal", false, kHangUp, 128 + SIGHUP, "travero: hang-up\n", true},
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

TEST(Rescue, AnEmptyTableOrQuitSavesNothing) {
  EndedRun empty("\nnB", false, kHangUp);
  EXPECT_EQ(empty.run(), 128 + SIGHUP);
  EXPECT_EQ(empty.errors.str(), "travero: hang-up\n");
  EXPECT_TRUE(empty.drives.files["A:"].empty());

  EndedRun quit(std::string(kOneStation) + "Q", false, kHangUp);
  EXPECT_EQ(quit.run(), 0);
  EXPECT_EQ(quit.errors.str(), "");
  EXPECT_TRUE(quit.drives.files["A:"].empty());
}

TEST(Rescue, NoFileIsEverOverwritten) {
  EndedRun r(kOneStation, false);
  r.drives.files["A:"]["RESCUE.TRV"] = "first";
  r.drives.files["A:"]["rescue1.trv"] = "second";  // names differ only in case
  EXPECT_EQ(r.run(), 1);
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
  EXPECT_EQ(full.run(), 1);
  EXPECT_NE(full.errors.str().find("1 station could not be saved on drive A: ("),
            std::string::npos);
  EXPECT_TRUE(full.drives.files["A:"].empty());
}

// A fault nothing foresaw loses no survey either, scripted or not.
TEST(Rescue, AnUnexpectedErrorSavesTheTableAndSaysWhat) {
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
  void finish(TextScreen&) override { throw std::runtime_error("the display broke too"); }
};

// The screen that cannot be finished keeps the table from no rescue.
TEST(Rescue, AScreenThatFailsAtTheEndStillLetsTheTableBeSaved) {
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
    if (lookFailure && !there.ok()) return {StatusKind::kFailed, "Permission denied"};
    return there;
  }
  Status create(const std::string& drive, const std::string& name,
                std::unique_ptr<FileWriter>& writer) override {
    if (noMemory) throw std::bad_alloc();
    return MemoryDrives::create(drive, name, writer);
  }
  bool lookFailure = false;
  bool noMemory = false;
};

TEST(Rescue, ARescueThatCannotLookOrGetMemoryIsToldWhy) {
  ProgramState state = testing::freshState();
  StationRecord station;
  station.name = station.fromName = "st0";
  state.stations.append(station);
  std::string name;

  FaultyDrives cannotLook;
  cannotLook.lookFailure = true;
  Status written = writeRescueFile(state, cannotLook, name);
  EXPECT_EQ(written.message(), "Permission denied");
  EXPECT_TRUE(cannotLook.files["A:"].empty());

  // Names taken and names that cannot be looked at: no name is free.
  FaultyDrives mixed;
  mixed.lookFailure = true;
  for (int n = 0; n < 1000; n += 2) mixed.files["A:"][rescueFileName(n)] = "taken";
  EXPECT_EQ(writeRescueFile(state, mixed, name).message(),
            "no name from RESCUE.TRV to RESCUE999.TRV is free");

  FaultyDrives noMemory;
  noMemory.noMemory = true;
  written = writeRescueFile(state, noMemory, name);
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(written.message(), memoryFailure().message());
  EXPECT_EQ(name, "RESCUE.TRV");
}

TEST(Rescue, FileNamesCountUp) {
  EXPECT_EQ(rescueFileName(0), "RESCUE.TRV");
  EXPECT_EQ(rescueFileName(1), "RESCUE1.TRV");
  EXPECT_EQ(rescueFileName(12), "RESCUE12.TRV");
}

TEST(Rescue, TheScreenIsFinishedBeforeTheRunEnds) {
  EndedRun r(kOneStation, true);
  r.run();
  // The rows still on screen are in the transcript, the last prompt included.
  EXPECT_NE(r.out.str().find("A B C D E H I K L M * O P Q R S T W X ?"), std::string::npos);
}

}  // namespace
}  // namespace travero
