// SPDX-License-Identifier: GPL-2.0-or-later
#include "review/reassign_station.h"

#include <optional>

#include "core/dialogue.h"
#include "core/station_lookup.h"
#include "review/recalculation.h"

namespace travero {

namespace {

// The row of the station named at `prompt`, or none after the lookup's
// report and a pause.
std::optional<int> askStation(ProgramState& state, Console& console, const char* prompt) {
  if (console.column() != 1) console.newLine();
  const std::optional<int> foundIndex = promptStation(state, console, prompt).row;
  if (!foundIndex) pauseForKey(console);
  return foundIndex;
}

// a - b + c in that order, in more than single precision.
float shifted(float a, float b, float c) {
  return static_cast<float>(static_cast<double>(a) - static_cast<double>(b) +
                            static_cast<double>(c));
}

}  // namespace

void reassignStation(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  const std::optional<int> a = askStation(state, console, "Reassign station ");
  if (!a) return;
  const std::optional<int> b = askStation(state, console, " such that station ");
  if (!b) return;
  const std::optional<int> c = askStation(state, console, " equals station ");
  if (!c) return;
  const StationRow ra = state.stations.row(*a);
  const StationRow rb = state.stations.row(*b);
  const StationRow rc = state.stations.row(*c);
  const float north = shifted(ra.north, rb.north, rc.north);
  const float east = shifted(ra.east, rb.east, rc.east);
  state.stations.setCoordinates(*a, north, east);
  recalculationDialogue(state, console);
}

}  // namespace travero
