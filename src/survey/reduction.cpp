#include "survey/reduction.h"

#include <cmath>

#include "core/station_lookup.h"

namespace travero {

void reduceShot(ProgramState& state, Console& console) {
  state.foundIndex = reduceShotAt(state, console, state.currentIndex);
  state.keyAnswer = state.stations.row(state.currentIndex).fromName;
}

int reduceShotAt(ProgramState& state, Console& console, int index) {
  const InstrumentSettings& s = state.settings;
  const StationRecord& shot = state.stations.row(index);
  // A level shot (every shot without a clinometer) needs no cosine: it is 1.
  const float inclination = shot.clino - s.clinoCorrection;
  const float horizontal =
      inclination == 0 ? shot.tape : std::cos(inclination / s.degreesPerRadian) * shot.tape;
  const float bearing = (shot.compass - s.declination) / s.degreesPerRadian;
  const float deltaNorth = std::cos(bearing) * horizontal;
  const float deltaEast = std::sin(bearing) * horizontal;
  state.stations.setDeltas(index, deltaNorth, deltaEast);
  // The FROM was substituted where it was typed: a back-quote that leads
  // the stored name is part of it.
  const std::optional<int> from =
      findStation(state, console, state.stations.row(index).fromName, NameForm::kWhole).row;
  if (!from) {
    console.printLine("Calculation aborted");
    return -1;
  }
  const StationRecord& station = state.stations.row(*from);
  state.stations.setCoordinates(index, station.north + deltaNorth, station.east + deltaEast);
  return *from;
}

}  // namespace travero
