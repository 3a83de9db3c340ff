// SPDX-License-Identifier: GPL-2.0-or-later
// The command menu: its lines, the free-space line, one key, and the routine
// the command table holds for it, until Q.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

void printMenu(ProgramState& state, Console& console);
// Loops on the menu until a routine ends the run.
void commandMenu(ProgramState& state, Platform& platform);

}  // namespace travero
