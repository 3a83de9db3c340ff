/*
 * Takes a run from the title to the point where the menu can start. startUp prints the banner,
 * sizes the station table from an answer, resets the other state to its defaults and then asks the
 * opening questions, some of which run menu commands through commandFor. Each question leaves its
 * key in state.keyAnswer, which the next one overwrites, so an answer has to be tested before
 * anything else is asked.
 */
#include "app/start_up.h"

#include <string>

#include "app/command_table.h"
#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "core/program_identity.h"

namespace travero {

namespace {

// Runs the command of a key when it is built; the start-up questions offer
// the same commands as the menu.
void runIfBuilt(ProgramState& state, Platform& platform, const char* key) {
  if (CommandRoutine routine = commandFor(key)) routine(state, platform);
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
  console.printLine("  README.md, beside the program, says where to write");
  console.printLine("  and how to report a fault.");
}

void capacityQuestion(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  int capacity = 100;
  console.printLine();
  // The default letter has to come last with no line end, since askKey steps back one column onto
  // it. The literals hold no blanks around the number.
  console.print("Will you be using more than" + wholeNumberText(capacity) + "stations? N");
  askKey(state, console);
  // Enter keeps 100, like every key but Y.
  if (state.keyAnswer == "Y") {
    for (;;) {
      capacity = promptWholeNumber(console, "Maximum number of stations ->",
                                   PromptMark::kWithoutQuestionMark);
      // Both ends pass: 0 is accepted, -1 asks again.
      if (capacity >= 0 && capacity <= kMaxCapacity) break;
      // A table needs at least one row, and a count that fits 16 bits.
      console.printLine("That won't do: the maximum must be from 0 to " +
                        std::to_string(kMaxCapacity) + ".");
    }
  }
  // Replaces the whole table, so rows held before would be lost; the text budget is derived from
  // the same capacity and has to change with it.
  state.stations = StationTable(capacity);
  state.textBudget = textBudgetFor(capacity);
}

void prefixQuestion(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  console.print("Would you like to prefix your stations with a prefix? Y");
  askKey(state, console);
  // The default shown is Y, so Enter counts as yes; the next question shows N, and there only Y
  // does.
  if (state.keyAnswer != "Y" && !isEnter(state.keyAnswer)) return;
  console.printLine("The present prefix is \"" + state.stationPrefix + "\"");
  console.print("Wanna change it? N");
  askKey(state, console);
  if (state.keyAnswer == "Y") {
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
  askKey(state, console);
  if (state.keyAnswer == "B") return;
  if (state.keyAnswer == "I") runIfBuilt(state, platform, "I");
  prefixQuestion(state, platform);
  console.print("Would you like to Assign coordinates to a station? Y");
  askKey(state, console);
  if (state.keyAnswer == "Y" || isEnter(state.keyAnswer)) runIfBuilt(state, platform, "A");
  console.print("Would you like to Shoot a station? Y");
  askKey(state, console);
  if (state.keyAnswer == "Y" || isEnter(state.keyAnswer)) runIfBuilt(state, platform, "S");
}

void startUp(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  console.clear();
  console.printLine(kProgramTitle);
  infoBanner(console);
  pauseForKey(state, console);
  capacityQuestion(state, platform);
  introText(console);
  // The defaults: every setting as a new ProgramState has it.
  StationTable table = std::move(state.stations);
  size_t budget = state.textBudget;
  // The reset has to come after capacityQuestion, whose table and budget are carried across it,
  // and before startUpQuestions, whose prefix, instrument settings and stations it would wipe out.
  state = ProgramState{};
  state.stations = std::move(table);
  state.textBudget = budget;
  startUpQuestions(state, platform);
}

}  // namespace travero
