// The command menu, the notices it gives itself, throwing the data out and
// quitting.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

void printMenu(ProgramState& state, Console& console);
// T: offers to save; empties the table when the file was written or the
// answer was "N", and otherwise says it kept the data.
void throwOut(ProgramState& state, Platform& platform);
// Q: "Good riddance!", the bell and the banner.
void quit(Console& console);
// Loops on the menu until Q.
void commandMenu(ProgramState& state, Platform& platform);

}  // namespace travero
