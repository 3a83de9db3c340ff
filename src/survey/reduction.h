// Reducing a shot: from the compass, tape and inclination of a row to its
// horizontal displacement, and from its FROM station to its coordinates.
#pragma once

#include <optional>

#include "core/program_state.h"
#include "platform/console.h"

namespace travero {

// A shot's readings in program units: degrees of azimuth, feet of tape,
// degrees of inclination.
struct ShotReadings {
  float compass = 0;
  float tape = 0;
  float clino = 0;
};

struct ShotDeltas {
  float north = 0;
  float east = 0;
};

// The horizontal displacement of a shot, in single precision: the tape times
// the cosine of the inclination less the clinometer correction, along the
// bearing less the declination. Needs no table and no console.
ShotDeltas shotDeltas(const ShotReadings& readings, const InstrumentSettings& settings);

// Reduces row `row` of `stations` from the FROM station already found:
// its deltas are recomputed (shotDeltas), and when `fromRow` is a row, north
// and east become that row's plus the deltas; without one they stay as
// they were. Needs no lookup and no console: reduceShot and the field-book
// importer both reduce through it.
void reduceShotFrom(StationTable& stations, const InstrumentSettings& settings, int row,
                    std::optional<int> fromRow);

// Reduces row `row`: its deltas are always recomputed (shotDeltas); north
// and east become those of the FROM station, looked up by fromName as stored
// (a whole name), plus the deltas. A FROM station that is not found leaves
// north and east as they were and prints "Calculation aborted". Returns the
// FROM station's row. No other row and no setting changes.
std::optional<int> reduceShot(ProgramState& state, Console& console, int row);

}  // namespace travero
