// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/menu_notices.h"

#include <string>

#include "app/start_up.h"
#include "core/dialogue.h"
#include "core/number_text.h"

namespace travero {

// Like the other routines here it leaves the state unused, but the parameter must stay for the
// function to fit CommandRoutine.
void eliminateNotice(ProgramState& /*state*/, Platform& platform) {
  Console& console = platform.console;
  console.printLine("I am too simple to eliminate intermediate stations.");
  std::string zeros;
  // The zeros go through numberText, so they look like any other number it formats.
  for (int i = 0; i < 5; ++i) zeros += numberText(0);
  console.printLine("PRINT " + zeros + ": GOTO 50");
}

// Serves two rows of the table, H and "?".
void helpNotice(ProgramState& /*state*/, Platform& platform) {
  platform.console.printLine("Help is available in file TRAVERO1.DOC or from Quillby");
}

void offsetsNotice(ProgramState& /*state*/, Platform& platform) {
  platform.console.printLine("I am too simple to calculate offsets.");
  platform.console.printLine("Please use TRAVERO.MAX");
}

void precisionNotice(ProgramState& /*state*/, Platform& platform) {
  platform.console.printLine("Precision not calculated with this version.");
}

void segmentsNotice(ProgramState& /*state*/, Platform& platform) {
  platform.console.printLine("Segments are not implemented in this version.");
  // Without the pause the menu would be printed again straight after the notice.
  pauseForKey(platform.console);
}

// Ends nothing itself: it returns like any routine, and commandMenu leaves its loop because the
// row of Q holds kEndRun.
void quit(ProgramState& /*state*/, Platform& platform) {
  Console& console = platform.console;
  console.printLine("Good riddance!");
  console.bell();
  infoBanner(console);
}

}  // namespace travero
