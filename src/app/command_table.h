// SPDX-License-Identifier: GPL-2.0-or-later
// Every key the menu answers, in the menu's order, with its menu line and
// the routine that runs for it: the commands, the notices the menu gives
// itself, T and Q. A new command is one row of the table.
#pragma once

#include <span>
#include <string>

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

using CommandRoutine = void (*)(ProgramState&, Platform&);

// What the menu does once the routine has run.
enum class AfterCommand {
  kMenu,    // shows the menu again
  kEndRun,  // ends the menu, and the run with it (Q)
};

struct MenuCommand {
  const char* key;       // an upper-cased key answer
  const char* menuLine;  // nullptr: offered in the prompt line only
  CommandRoutine routine;
  AfterCommand after = AfterCommand::kMenu;
};

// The whole table.
std::span<const MenuCommand> menuCommands();

// The row of a key answer, or nullptr for a key that is no choice.
const MenuCommand* commandFor(const std::string& key);

}  // namespace travero
