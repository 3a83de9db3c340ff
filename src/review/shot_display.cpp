// SPDX-License-Identifier: GPL-2.0-or-later
#include "review/shot_display.h"

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "platform/printer_text.h"
#include "platform/status_report.h"

namespace travero {

namespace {

// Shows the table's shots on the console or on paper, using one pair of templates for the header
// and the rows so that both devices get the same columns. The answers to the opening questions are
// gathered in this struct and passed to each row. A row begins by ending the line before it and
// stays open itself, so whoever prints the rows must close the last one.
struct DisplayChoice {
  bool showRemarks = false;
  bool showOriginalInput = false;
};

// The screen and the printer share the layout; `Out` is Console or PrinterText.
template <typename Out>
void printHeader(Out& out) {
  out.print("TO");
  out.tab(10);
  out.print("FROM");
  out.tab(20);
  out.print("COMPASS");
  out.tab(30);
  out.print("TAPE");
  out.newLine();
}

// Ends the line before, then the typed text and the row; the row stays open.
template <typename Out>
void printRow(Out& out, const StationRow& r, DisplayChoice choice) {
  out.newLine();
  if (choice.showOriginalInput) {
    out.print(r.originalInput);
    out.newLine();
  }
  out.print(r.name);
  out.tab(10);
  out.print(r.fromName);
  out.tab(20);
  out.print(numberText(r.compass));
  out.tab(30);
  out.print(numberText(r.tape));
  if (choice.showRemarks) {
    out.tab(40);
    out.print(r.remark);
  }
}

void displayOnPrinter(const ProgramState& state, Platform& platform, DisplayChoice choice) {
  PrinterText paper(platform.printer);
  printHeader(paper);
  // A printer fault ends the loop early; the status is then reported once, after the flush.
  for (int i = 0; i < state.stationCount() && paper.ok(); ++i) {
    printRow(paper, state.stations.row(i), choice);
  }
  paper.newLine();
  if (!paper.flush()) reportStatus(platform.console, "print", paper.status());
}

}  // namespace

bool displayShots(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  console.print("Suppress output? N");
  if (askKey(console) == "Y") return true;

  DisplayChoice choice;
  console.print("Suppress remarks? Y");
  // Only N turns the remarks on, while the next question needs Y: each default matches the letter
  // shown in its prompt.
  choice.showRemarks = askKey(console) == "N";
  console.print("Display original input? N");
  choice.showOriginalInput = askKey(console) == "Y";
  console.print("To printer? N");
  if (askKey(console) == "Y") {
    displayOnPrinter(state, platform, choice);
    return false;
  }

  printHeader(console);
  for (int i = 0; i < state.stationCount(); ++i) {
    printRow(console, state.stations.row(i), choice);
    // The row is still open here, so the wait happens at its end; the line break comes with the
    // next row or after the loop.
    console.readKey();
  }
  console.newLine();
  promptText(console, "That's all.", PromptMark::kWithoutQuestionMark);
  return true;
}

}  // namespace travero
