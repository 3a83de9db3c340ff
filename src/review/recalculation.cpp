#include "review/recalculation.h"

#include <optional>

#include "core/dialogue.h"
#include "core/station_lookup.h"
#include "survey/reduction.h"

namespace travero {

void recalculate(ProgramState& state, Console& console, int start, int stop) {
  // Each reduction looks its FROM up without a copy into keyAnswer; the
  // answer and the row found are those of the last, as after reduceShot.
  for (state.currentIndex = start; state.currentIndex <= stop; ++state.currentIndex) {
    state.foundIndex = reduceShotAt(state, console, state.currentIndex);
  }
  if (start <= stop) state.keyAnswer = state.stations.row(stop).fromName;
}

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
    const std::optional<int> first = promptStation(state, console, "Starting station->").row;
    if (!first) continue;
    const std::optional<int> last = promptStation(state, console, "Stopping station->").row;
    if (!last) continue;
    start = *first;
    stop = *last;
    break;
  }
  announceThinking(console);
  recalculate(state, console, start, stop);
}

}  // namespace travero
