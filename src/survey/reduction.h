// Reducing a shot: from the compass, tape and inclination of a row to its
// horizontal displacement, and from its FROM station to its coordinates.
#pragma once

#include "core/program_state.h"
#include "platform/console.h"

namespace travero {

// Reduces row state.currentIndex in single precision: the deltas are always
// recomputed (bearing less declination, inclination less clinometer
// correction); north and east become those of the FROM station, looked up by
// fromName as stored (findNamedStation), plus the deltas. A FROM station that
// is not found leaves north and east as they were and prints "Calculation
// aborted".
// No other row and no setting changes; keyAnswer and foundIndex do.
void reduceShot(ProgramState& state, Console& console);

// reduceShot of row `index` that leaves keyAnswer, foundIndex and
// currentIndex alone: returns the FROM station's row (-1: not found), for
// a caller that sets them itself.
int reduceShotAt(ProgramState& state, Console& console, int index);

}  // namespace travero
