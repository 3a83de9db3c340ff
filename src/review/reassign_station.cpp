#include "review/reassign_station.h"

#include "core/dialogue.h"
#include "core/station_lookup.h"
#include "review/recalculation.h"

namespace travero {

namespace {

// The row of the station named at `prompt`, or -1 after the lookup's report
// and a pause.
int askStation(ProgramState& state, Console& console, const char* prompt) {
  if (console.column() != 1) console.newLine();
  const int index = promptStation(state, console, prompt);
  if (index < 0) pauseForKey(state, console);
  return index;
}

// a - b + c in that order, in more than single precision.
float shifted(float a, float b, float c) {
  return static_cast<float>(static_cast<double>(a) - static_cast<double>(b) +
                            static_cast<double>(c));
}

}  // namespace

void reassignStation(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  const int a = askStation(state, console, "Reassign station ");
  if (a < 0) return;
  const int b = askStation(state, console, " such that station ");
  if (b < 0) return;
  const int c = askStation(state, console, " equals station ");
  if (c < 0) return;
  const StationRecord& rb = state.stations.row(b);
  const StationRecord& rc = state.stations.row(c);
  const float north = shifted(state.stations.row(a).north, rb.north, rc.north);
  const float east = shifted(state.stations.row(a).east, rb.east, rc.east);
  state.stations.update(a, [&](StationRecord& r) {
    r.north = north;
    r.east = east;
  });
  recalculationDialogue(state, console);
}

}  // namespace travero
