#include "survey/reduction.h"

#include <cmath>

#include "core/station_lookup.h"

namespace travero {

void reduceShot(ProgramState& state, Console& console) {
  const int i = state.currentIndex;
  const InstrumentSettings& s = state.settings;
  const StationRecord& shot = state.stations.row(i);
  // A level shot (every shot without a clinometer) needs no cosine: it is 1.
  const float inclination = shot.clino - s.clinoCorrection;
  const float horizontal =
      inclination == 0 ? shot.tape : std::cos(inclination / s.degreesPerRadian) * shot.tape;
  const float bearing = (shot.compass - s.declination) / s.degreesPerRadian;
  const float deltaNorth = std::cos(bearing) * horizontal;
  const float deltaEast = std::sin(bearing) * horizontal;
  state.stations.setDeltas(i, deltaNorth, deltaEast);
  // The FROM was substituted where it was typed: a back-quote that leads
  // the stored name is part of it.
  findNamedStation(state, console, state.stations.row(i).fromName);
  if (state.foundIndex < 0) {
    console.printLine("Calculation aborted");
    return;
  }
  const StationRecord& from = state.stations.row(state.foundIndex);
  const float north = from.north + deltaNorth;
  const float east = from.east + deltaEast;
  state.stations.setCoordinates(i, north, east);
}

}  // namespace travero
