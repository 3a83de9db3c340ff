#include "review/recalculation.h"

#include "control/dialogue.h"
#include "control/line_prompt.h"
#include "control/station_lookup.h"
#include "survey/reduction.h"

namespace travero {

void recalculate(ProgramState& state, Console& console, int start, int stop) {
  for (state.currentIndex = start; state.currentIndex <= stop; ++state.currentIndex) {
    reduceShot(state, console);
  }
}

namespace {

// Asks for a station of the range; -1 when it is not found (or not given).
int askRangeStation(ProgramState& state, Console& console, const char* prompt) {
  state.keyAnswer = promptText(console, prompt, PromptMark::kWithQuestionMark);
  findStation(state, console);
  return state.foundIndex;
}

}  // namespace

void recalculationDialogue(ProgramState& state, Console& console) {
  int start = 0;
  int stop = 0;
  for (;;) {
    console.print("Wanna recalculate? N");
    askKey(state, console);
    if (state.keyAnswer != "Y") return;
    console.print("All of 'em? Y");
    askKey(state, console);
    start = 0;
    stop = state.stationCount() - 1;
    if (state.keyAnswer != "N") break;
    start = askRangeStation(state, console, "Starting station->");
    if (start < 0) continue;
    stop = askRangeStation(state, console, "Stopping station->");
    if (stop >= 0) break;
  }
  announceThinking(console);
  recalculate(state, console, start, stop);
}

}  // namespace travero
