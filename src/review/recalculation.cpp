// SPDX-License-Identifier: GPL-2.0-or-later
#include "review/recalculation.h"

#include <optional>

#include "core/dialogue.h"
#include "core/station_lookup.h"
#include "survey/reduction.h"

namespace travero {

// Reduces a run of table rows again through reduceShot, one after another. The dialogue repeats
// its questions until it has both ends of a range, then passes them on as row indices. Row order
// matters, since a shot computed from a station further up needs that station reduced first.
void recalculate(ProgramState& state, Console& console, int start, int stop) {
  // The FROM of a row a few ahead is fetched while this one is reduced.
  constexpr int kAhead = 8;
  for (int row = start; row <= stop; ++row) {
    // Keeps the look-ahead inside the range: for rows 0 to 9 only rows 0 and 1 fetch ahead, namely
    // rows 8 and 9.
    if (row + kAhead <= stop)
      state.stations.prefetchFind(state.stations.row(row + kAhead).fromName);
    reduceShot(state, console, row);
  }
}

void recalculationDialogue(ProgramState& state, Console& console) {
  int start = 0;
  int stop = 0;
  for (;;) {
    console.print("Wanna recalculate? N");
    if (askKey(console) != "Y") return;
    console.print("All of 'em? Y");
    const bool all = askKey(console) != "N";
    start = 0;
    // An empty table gives -1 here, so the loop in recalculate runs zero times.
    stop = state.stationCount() - 1;
    if (all) break;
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
