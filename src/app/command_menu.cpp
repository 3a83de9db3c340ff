#include "app/command_menu.h"

#include "app/command_table.h"
#include "app/start_up.h"
#include "core/dialogue.h"
#include "core/free_space.h"
#include "core/number_text.h"
#include "datafile/save_dialogue.h"

namespace travero {

void printMenu(ProgramState& state, Console& console) {
  static constexpr const char* kLines[] = {
      "A = Assign coordinates",
      "B = Reassign coordinates",
      "C = Close this loop",
      "D = Display duh data",
      "E = Eliminate intermediate stations",
      "H = Help!",
      "I = Instrument definitions",
      "K = Kalibrate the map",
      "L = List the coordinates",
      "M = Map screen mode 2 (CGA)",
      "* = Map screen mode 0 (80*25)",
      "O = Offsets",
      "P = Precision",
      "Q = Quit",
      "R = Read file from disk",
      "S = Shoot a station",
      "T = Throw out this data",
      "W = Write file to disk",
      "X = Segments",
  };
  console.printLine("Whachawannado?");
  console.printLine();
  for (const char* line : kLines) console.printLine(line);
  reportFreeSpace(state, console, FreeSpaceUse::kMenu);
}

void throwOut(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  console.print("Wanna save it first? Y");
  if (askKey(console) == "N") {
    state.stations.clear();
    return;
  }
  // An unsaved survey thrown out can never be had back: keep it unless the
  // file was written.
  if (saveDialogue(state, platform)) {
    state.stations.clear();
  } else {
    console.printLine("Nothing was saved, so I kept the data.");
  }
}

void quit(Console& console) {
  console.printLine("Good riddance!");
  console.bell();
  infoBanner(console);
}

void commandMenu(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  for (;;) {
    printMenu(state, console);
    console.print("A B C D E H I K L M * O P Q R S T W X ?");
    const std::string key = askKey(console);
    if (CommandRoutine routine = commandFor(key)) {
      routine(state, platform);
    } else if (key == "E") {
      console.printLine("I am too simple to eliminate intermediate stations.");
      std::string zeros;
      for (int i = 0; i < 5; ++i) zeros += numberText(0);
      console.printLine("PRINT " + zeros + ": GOTO 50");
    } else if (key == "H" || key == "?") {
      console.printLine("Help is available in file TRAVERO1.DOC or from Quillby");
    } else if (key == "O") {
      console.printLine("I am too simple to calculate offsets.");
      console.printLine("Please use TRAVERO.MAX");
    } else if (key == "P") {
      console.printLine("Precision not calculated with this version.");
    } else if (key == "Q") {
      quit(console);
      return;
    } else if (key == "T") {
      throwOut(state, platform);
    } else if (key == "X") {
      console.printLine("Segments are not implemented in this version.");
      pauseForKey(console);
    } else {
      console.bell();
      printKey(console, key);
      console.printLine(" is not a choice!");
    }
  }
}

}  // namespace travero
