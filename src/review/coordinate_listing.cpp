// SPDX-License-Identifier: GPL-2.0-or-later
#include "review/coordinate_listing.h"

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "core/rounding.h"
#include "platform/printer_text.h"
#include "platform/status_report.h"

namespace travero {

namespace {

// The screen and the printer share the layout; `Out` is Console or PrinterText.
template <typename Out>
void printHeader(Out& out) {
  out.print("TO");
  out.tab(20);
  out.print("NORTH");
  out.tab(30);
  out.print("EAST");
  out.newLine();
}

// The tab stops at 20 and 30 must match those in printHeader. Rounding touches only the text
// shown; the row keeps its coordinates.
template <typename Out>
void printRow(Out& out, const StationRow& r, bool showRemarks) {
  out.print(r.name);
  out.tab(20);
  out.print(numberText(roundHalfUp(r.north)));
  out.tab(30);
  out.print(numberText(roundHalfUp(r.east)));
  if (showRemarks) {
    out.tab(40);
    out.print(r.remark);
  }
  out.newLine();
}

void listOnPrinter(const ProgramState& state, Platform& platform, bool showRemarks) {
  PrinterText paper(platform.printer);
  printHeader(paper);
  // No further row is printed once the paper is no longer ok.
  for (int i = 0; i < state.stationCount() && paper.ok(); ++i) {
    printRow(paper, state.stations.row(i), showRemarks);
  }
  // Reached even when the loop stopped early, so there is one report at most.
  if (!paper.flush()) reportStatus(platform.console, "print", paper.status());
}

}  // namespace

void listCoordinates(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  console.print("Suppress remarks? Y");
  // The question is put in the negative, so N turns the remarks on.
  const bool showRemarks = askKey(console) == "N";
  console.print("Sent to printer? N");
  if (askKey(console) == "Y") {
    listOnPrinter(state, platform, showRemarks);
    // The printer path ends here, without key waits or the closing prompt.
    return;
  }
  printHeader(console);
  for (int i = 0; i < state.stationCount(); ++i) {
    printRow(console, state.stations.row(i), showRemarks);
    // The key's value is dropped: it only paces the rows, the last one included, and is not
    // checked for a way out.
    console.readKey();
  }
  promptText(console, "All done", PromptMark::kWithoutQuestionMark);
}

}  // namespace travero
