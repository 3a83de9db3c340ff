// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/reduction.h"

#include "core/station_lookup.h"

namespace travero {

void reduceShotFrom(StationTable& stations, const InstrumentSettings& settings, int row,
                    std::optional<int> fromRow) {
  const StationRow shot = stations.row(row);
  const ShotDeltas deltas = shotDeltas({shot.compass, shot.tape, shot.clino}, settings);
  stations.setDeltas(row, deltas.north, deltas.east);
  if (!fromRow) return;
  const StationRow from = stations.row(*fromRow);
  stations.setCoordinates(row, from.north + deltas.north, from.east + deltas.east);
}

std::optional<int> reduceShot(ProgramState& state, Console& console, int row) {
  // The FROM was substituted where it was typed: a back-quote that leads
  // the stored name is part of it.
  const std::optional<int> foundIndex =
      findWholeName(state, console, state.stations.row(row).fromName);
  reduceShotFrom(state.stations, state.settings, row, foundIndex);
  if (!foundIndex) console.printLine("Calculation aborted");
  return foundIndex;
}

}  // namespace travero
