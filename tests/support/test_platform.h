// SPDX-License-Identifier: GPL-2.0-or-later
// A whole platform in memory for tests: keys from a string, the transcript
// into a string, a printer that keeps what it was sent, a graphics screen in
// memory, drives in memory (drive A: empty, the others not ready until a test
// adds them).
#pragma once

#include <sstream>
#include <string>

#include "core/program_state.h"
#include "platform/console.h"
#include "platform/graphics_screen.h"
#include "platform/platform.h"
#include "platform/text_screen.h"
#include "platform/transcript_display.h"
#include "support/memory_drives.h"
#include "support/memory_keyboard.h"
#include "support/memory_printer.h"

namespace travero::testing {

// Thrown when a test's keys run out: the dialogue wanted more than the test
// gave. The program's own end of the keys, which runProgram catches.
using KeysRanOut = InputEnded;

class TestPlatform {
 public:
  explicit TestPlatform(std::string keys = {}) : TestPlatform(std::move(keys), nullptr) {}
  // Keys from a keyboard of the test's own, which must outlive the platform.
  explicit TestPlatform(KeyboardDevice& keys) : TestPlatform({}, &keys) {}

  // The transcript so far, with the rows still on screen.
  std::string transcript() {
    std::string done = out.str();
    std::ostringstream rest;
    TranscriptDisplay tail(rest, screen);
    screen.reportRemainingRows();
    screen.setObserver(&display);
    return done + rest.str();
  }

  TextScreen screen;
  MemoryKeyboard keyboard;  // unused when the platform was given a keyboard of the test's own
  std::ostringstream out;
  TranscriptDisplay display;
  Console console;
  MemoryPrinter printer;
  PictureScreen graphics{console};
  MemoryDrives drives;
  Platform platform{console, printer, graphics, drives};

 private:
  TestPlatform(std::string keys, KeyboardDevice* own)
      : keyboard(std::move(keys)),
        display(out, screen),
        console(screen, own != nullptr ? *own : keyboard, display) {}
};

// A program state with a table of the given capacity, as start-up makes it.
inline ProgramState freshState(int capacity = 100) {
  ProgramState state;
  state.stations = StationTable(capacity);
  state.textBudget = textBudgetFor(capacity);
  return state;
}

}  // namespace travero::testing
