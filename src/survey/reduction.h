// SPDX-License-Identifier: GPL-2.0-or-later
// Reducing a shot: from the compass, tape and inclination of a row to its
// horizontal displacement, and from its FROM station to its coordinates.
#pragma once

#include <optional>

#include "core/program_state.h"
#include "core/shot_deltas.h"
#include "platform/console.h"

namespace travero {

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
