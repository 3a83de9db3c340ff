// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/command_menu.h"

#include <string>

#include "app/command_table.h"
#include "core/dialogue.h"
#include "core/free_space.h"

namespace travero {

namespace {

// The key of every command, in the table's order: the line the menu's
// question is asked on, "A B C ... X ?".
std::string menuPrompt() {
  std::string prompt;
  for (const MenuCommand& command : menuCommands()) {
    // The space goes before each key but the first, so the line has none at its end.
    if (!prompt.empty()) prompt += ' ';
    prompt += command.key;
  }
  return prompt;
}

void notAChoice(Console& console, const std::string& key) {
  console.bell();
  printKey(console, key);
  console.printLine(" is not a choice!");
}

}  // namespace

void printMenu(ProgramState& state, Console& console) {
  console.printLine("Whachawannado?");
  console.printLine();
  for (const MenuCommand& command : menuCommands()) {
    // A row without a menu line, such as "?", is left out here, though menuPrompt still offers its
    // key.
    if (command.menuLine != nullptr) console.printLine(command.menuLine);
  }
  reportFreeSpace(state, console, FreeSpaceUse::kMenu);
}

// Each round prints the whole menu again, also after a key that is no choice. The prompt is built
// once because the table is constant. InputEnded is not caught here: it passes through to
// runProgram.
void commandMenu(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  const std::string prompt = menuPrompt();
  for (;;) {
    printMenu(state, console);
    console.print(prompt);
    const std::string key = askKey(console);
    const MenuCommand* command = commandFor(key);
    if (command == nullptr) {
      notAChoice(console, key);
      continue;
    }
    command->routine(state, platform);
    // Tested after the routine has run, so Q's farewell is printed before the loop ends.
    if (command->after == AfterCommand::kEndRun) return;
  }
}

}  // namespace travero
