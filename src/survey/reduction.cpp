#include "survey/reduction.h"

#include <cmath>

#include "core/station_lookup.h"
#include "core/units.h"

namespace travero {

ShotDeltas shotDeltas(const ShotReadings& readings, const InstrumentSettings& settings) {
  const InstrumentSettings& s = settings;
  // A level shot (every shot without a clinometer) needs no cosine: it is 1.
  const float inclination = readings.clino - s.clinoCorrection;
  const float horizontal =
      inclination == 0 ? readings.tape : std::cos(inclination / kDegreesPerRadian) * readings.tape;
  const float bearing = (readings.compass - s.declination) / kDegreesPerRadian;
  return {std::cos(bearing) * horizontal, std::sin(bearing) * horizontal};
}

std::optional<int> reduceShot(ProgramState& state, Console& console, int row) {
  const StationRow shot = state.stations.row(row);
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
  const StationRow from = state.stations.row(*foundIndex);
  state.stations.setCoordinates(row, from.north + deltas.north, from.east + deltas.east);
  return foundIndex;
}

}  // namespace travero
