// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/start_up.h"

#include <string>

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "core/program_identity.h"
#include "survey/assign_coordinates.h"
#include "survey/instrument_definitions.h"
#include "survey/shot_entry.h"

namespace travero {

namespace {

// The answer to a question whose default is Y: Y, or Enter for the default.
bool isYes(const std::string& key) {
  // Enter reaches this test unchanged, because upperCaseKey leaves "\r" as it is. Every other key
  // counts as no, not just N.
  return key == "Y" || isEnter(key);
}

}  // namespace

void infoBanner(Console& console) {
  console.printLine(
      "TRAVERO1 calculates preliminary land surveys from compass, tape and clinometer.");
  console.printLine("Instructions, news and fault reports: see README.md of the TRAVERO project.");
  console.printLine("For this program to be of any use, you first must read");
  console.printLine();
  console.printLine(std::string(29, ' ') + "FELDGID");
  console.printLine();
  console.printLine("contained in files FELDGID*.TXT");
}

void introText(Console& console) {
  console.printLine("This is a simple version of TRAVERO with many complications removed.");
  console.printLine("Instructions for using this program are in the file TRAVERO1.TXT");
  console.printLine("Instructions for surveying [quickly, easily & inexpensively getting the data");
  console.printLine("which TRAVERO manipulates] are in the files FELDGID*.TXT");
  console.printLine("For help, contact");
  console.printLine("  The TRAVERO project");
  console.printLine("  README.md, in the folder that travero --help names,");
  console.printLine("  tells how to report a fault.");
}

// Any key but Y, Enter included, keeps the 100 stations. The table is replaced outright, so rows
// in the old one are lost; startUp calls this before anything is entered.
void capacityQuestion(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  int capacity = 100;
  console.printLine();
  console.print("Will you be using more than" + wholeNumberText(capacity) + "stations? N");
  if (askKey(console) == "Y") {
    for (;;) {
      // Asks again until the figure is in range: -1 is refused with a message and the prompt
      // returns.
      capacity = promptWholeNumber(console, "Maximum number of stations ->",
                                   PromptMark::kWithoutQuestionMark);
      if (capacity >= 0 && capacity <= kMaxCapacity) break;
      // A table needs at least one row, and a count that fits 16 bits.
      console.printLine("That won't do: the maximum must be from 0 to " +
                        std::to_string(kMaxCapacity) + ".");
    }
  }
  // The table and the text budget come from the same capacity and belong together. freeTextBytes
  // subtracts the table's texts from this budget, so changing one without the other would falsify
  // the free space report.
  state.stations = StationTable(capacity);
  state.textBudget = textBudgetFor(capacity);
}

// The two questions have opposite defaults: Enter goes on at the first, but keeps the present
// prefix at the second.
void prefixQuestion(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  console.print("Would you like to prefix your stations with a prefix? Y");
  if (!isYes(askKey(console))) return;
  console.printLine("The present prefix is \"" + state.stationPrefix + "\"");
  console.print("Wanna change it? N");
  if (askKey(console) == "Y") {
    state.stationPrefix = promptText(console, "New prefix ->", PromptMark::kWithQuestionMark);
  }
}

void startUpQuestions(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  console.printLine("Would you like to:");
  console.printLine("B = Bypass Beginning Blather");
  console.printLine("I = Initialize Instrument setting (or see the defaults)");
  console.printLine("N = No, None of the above");
  console.print("N");
  const std::string choice = askKey(console);
  if (choice == "B") return;
  if (choice == "I") instrumentDefinitions(state, platform);
  prefixQuestion(state, platform);
  console.print("Would you like to Assign coordinates to a station? Y");
  if (isYes(askKey(console))) assignCoordinates(state, platform);
  console.print("Would you like to Shoot a station? Y");
  if (isYes(askKey(console))) shootStations(state, platform);
}

// The order matters: capacityQuestion must run before the state is reset, since its results are
// carried across, and startUpQuestions after it, since the reset would wipe out its answers.
void startUp(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  console.clear();
  console.printLine(kProgramTitle);
  infoBanner(console);
  // Holds the banner on the screen until a key is struck; which key it was makes no difference.
  pauseForKey(console);
  capacityQuestion(state, platform);
  introText(console);
  // The defaults: every setting as a new ProgramState has it.
  StationTable table = std::move(state.stations);
  // Copied out first, because the assignment below overwrites the whole state.
  size_t budget = state.textBudget;
  state = ProgramState{};
  // Puts back what capacityQuestion made. Without these two lines the user's answer about the
  // number of stations would be lost to the defaults.
  state.stations = std::move(table);
  state.textBudget = budget;
  startUpQuestions(state, platform);
}

}  // namespace travero
