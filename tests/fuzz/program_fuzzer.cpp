// SPDX-License-Identifier: GPL-2.0-or-later
// The whole program on keys: the input's bytes are typed as a script types
// them (every byte a key, CR, LF or CR LF one Enter, a NUL and the byte
// after it one key). An input that begins with the byte 0xFF takes the next
// byte as how the keys come and end (from a script or a person at a
// terminal, whose line prompts are edited; ending at their end, on a read
// error, or on a stop signal), the rest as the keys.
//
// The devices are in memory: drive A: holds a small survey file, B: is an
// empty disk, C: a write-protected one, D: is not ready, and the printer
// keeps what it is sent. A run ends without a fault, either through Q
// (status 0, nothing on standard error) or when the keys end: every key
// read, the exit status and first line of their reason, and a rescue file
// exactly where one is due (a terminal, a stop signal) that R reads back
// whole. The transcript is the screen's rows: each valid UTF-8
// of at most 80 characters, no control character in it but the bells at
// its start, and a clear as a line of one form feed.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/program.h"
#include "datafile/state_file.h"
#include "fuzz_check.h"
#include "platform/console.h"
#include "platform/graphics_screen.h"
#include "platform/platform.h"
#include "platform/script_keyboard.h"
#include "platform/text_screen.h"
#include "platform/transcript_display.h"
#include "support/memory_drives.h"
#include "support/memory_printer.h"
#include "support/survey_fixture.h"
#include "survey_file/survey_reader.h"

namespace {

using travero::KeysEnded;
using travero::fuzzing::fail;

// A survey to read: an assigned station, shots from it, a loop back.
std::string surveyFile() {
  using travero::testing::shot;
  using travero::testing::station;
  travero::ProgramState state = travero::testing::surveyOf({
      station("A1", 100, 200, "start"),
      shot("A2", "A1", 45.5f, 123.45f, "c45.5 t123.45", "by the oak"),
      shot("A3", "A2", 170, 80.25f),
      shot("A1", "A3", 300, 97),
  });
  state.stationPrefix = "A";
  return travero::surveyFileText(state);
}

// Keys from memory as a script or a terminal gives them, ending for a
// chosen reason.
class FuzzKeys : public travero::ScriptKeyboard {
 public:
  FuzzKeys(std::string keys, bool scripted, KeysEnded end)
      : ScriptKeyboard(std::move(keys)), scripted_(scripted), end_(end) {}
  bool scripted() const override { return scripted_; }
  KeysEnded whyEnded() const override { return end_; }
  bool exhausted() { return !peek().has_value(); }

 private:
  bool scripted_;
  KeysEnded end_;
};

struct Run {
  Run(std::string keys, bool scripted, KeysEnded end)
      : keyboard(std::move(keys), scripted, end),
        display(out, screen),
        console(screen, keyboard, display) {}

  travero::TextScreen screen;
  FuzzKeys keyboard;
  std::ostringstream out;
  travero::TranscriptDisplay display;
  travero::Console console;
  travero::MemoryPrinter printer;
  travero::PictureScreen graphics{console};
  travero::MemoryDrives drives;
  travero::Platform platform{console, printer, graphics, drives};
};

KeysEnded endFrom(uint8_t choice) {
  switch (choice >> 1 & 7) {
    case 1:
      return {KeysEnded::Reason::kReadError, EIO};
    case 2:
      return {KeysEnded::Reason::kStopSignal, SIGHUP};
    case 3:
      return {KeysEnded::Reason::kStopSignal, SIGTERM};
    case 4:
      return {KeysEnded::Reason::kStopSignal, SIGINT};
    case 5:
      return {KeysEnded::Reason::kStopSignal, SIGQUIT};
    case 6:
      return {KeysEnded::Reason::kReadError, EBADF};
    default:
      return {};
  }
}

// How the program tells the end: at a terminal, keys that end, or fail as a
// terminal that went away fails (EIO), are a hang-up.
KeysEnded toldAs(KeysEnded end, bool scripted) {
  const bool terminalGone = end.reason == KeysEnded::Reason::kEndOfInput ||
                            (end.reason == KeysEnded::Reason::kReadError && end.code == EIO);
  if (!scripted && terminalGone) return {KeysEnded::Reason::kStopSignal, SIGHUP};
  return end;
}

// "travero: N stations saved in A:NAME ..." checked against drive A:.
void checkRescue(const std::string& said, travero::MemoryDrives& drives) {
  std::istringstream words(said);
  std::string program, stations, saved, in, where;
  long count = 0;
  words >> program >> count >> stations >> saved >> in >> where;
  if (!(program == "travero:" && count > 0 && saved == "saved" && in == "in" &&
        where.rfind("A:", 0) == 0))
    fail("the rescue", "said: " + said);
  const std::string name = where.substr(2);
  if (drives.files["A:"].count(name) != 1) fail("the rescue", "no file " + where);
  const travero::ParsedSurvey back = travero::parseSurveyFile(drives.files["A:"][name]);
  if (!(back.headerComplete && !back.endedInsideRecord &&
        static_cast<long>(back.records.size()) == count))
    fail("the rescue file", "does not read back as " + std::to_string(count) + " stations");
}

// The code points of a row, or none when it is no valid UTF-8.
std::optional<std::u32string> decoded(std::string_view row) {
  std::u32string out;
  for (size_t i = 0; i < row.size();) {
    const auto b = static_cast<unsigned char>(row[i]);
    const int extra = b < 0x80             ? 0
                      : (b & 0xE0) == 0xC0 ? 1
                      : (b & 0xF0) == 0xE0 ? 2
                      : (b & 0xF8) == 0xF0 ? 3
                                           : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= row.size()) return std::nullopt;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(row[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = c << 6 | (next & 0x3F);
    }
    out += c;
    i += 1 + static_cast<size_t>(extra);
  }
  return out;
}

void checkTranscript(const std::string& transcript) {
  std::istringstream rows(transcript);
  for (std::string row; std::getline(rows, row);) {
    if (row == "\f") continue;
    const size_t bells = std::min(row.find_first_not_of('\a'), row.size());
    const std::optional<std::u32string> cells = decoded(std::string_view(row).substr(bells));
    if (!cells) fail("the transcript", "a row that is no UTF-8: " + row);
    if (cells->size() > 80) fail("the transcript", "a row wider than the screen: " + row);
    for (char32_t c : *cells) {
      if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        fail("the transcript", "a control character on the screen: " + row);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The work of a run grows with the square of its keys (a table read again
  // and again, then mapped again and again): 1024 keys cost a few seconds at
  // most under the sanitizers, so that a run the fuzzer times out is a hang.
  constexpr size_t kMostKeys = 1024;
  if (size > kMostKeys + 2) return 0;
  bool scripted = true;
  KeysEnded end;
  if (size >= 2 && data[0] == 0xFF) {
    scripted = (data[1] & 1) == 0;
    end = endFrom(data[1]);
    data += 2;
    size -= 2;
  }
  Run run(std::string(reinterpret_cast<const char*>(data), size), scripted, end);
  static const std::string kSurvey = surveyFile();
  run.drives.files["A:"]["SURVEY.TRV"] = kSurvey;
  run.drives.files["B:"];
  run.drives.files["C:"]["OLD.TRV"] = kSurvey;
  run.drives.writeProtected.insert("C:");

  std::ostringstream errors;
  const int status = travero::runProgram(run.platform, errors);
  checkTranscript(run.out.str());
  const std::string said = errors.str();
  if (status == 0) {
    if (!said.empty()) fail("a run ended by Q", "said on standard error: " + said);
    return 0;
  }
  const KeysEnded told = toldAs(end, scripted);
  const bool stopped = told.reason == KeysEnded::Reason::kStopSignal;
  if (status != (stopped ? 128 + told.code : 1))
    fail("a run ended by its keys",
         "has the exit status " + std::to_string(status) + " and said: " + said);
  if (!run.keyboard.exhausted()) fail("a run that ended early", "left keys unread");
  const std::string first = said.substr(0, said.find('\n') + 1);
  const std::string rest = said.substr(first.size());
  const travero::InputEnded expected(told, scripted);
  if (first != "travero: " + std::string(expected.what()) + "\n")
    fail("the end of the keys", "said on standard error: " + said);
  // A script that ends has said all it had to; anything else may leave
  // stations behind, which are saved (none: nothing more is said).
  if (scripted && !stopped) {
    if (!rest.empty()) fail("the end of a script", "said on standard error: " + said);
  } else if (!rest.empty()) {
    checkRescue(rest, run.drives);
  }
  return 0;
}
