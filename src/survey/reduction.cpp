// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/reduction.h"

#include "core/station_lookup.h"

namespace travero {

std::optional<int> reduceShot(ProgramState& state, Console& console, int row) {
  const StationRecord& shot = state.stations.row(row);
  const ShotDeltas deltas = shotDeltas({shot.compass, shot.tape, shot.clino}, state.settings);
  state.stations.setDeltas(row, deltas.north, deltas.east);
  // The FROM was substituted where it was typed: a back-quote that leads
  // the stored name is part of it.
  const std::optional<int> foundIndex =
      findStation(state, console, state.stations.row(row).fromName, NameForm::kWhole).row;
  if (!foundIndex) {
    console.printLine("Calculation aborted");
    return foundIndex;
  }
  const StationRecord& from = state.stations.row(*foundIndex);
  state.stations.setCoordinates(row, from.north + deltas.north, from.east + deltas.east);
  return foundIndex;
}

}  // namespace travero
