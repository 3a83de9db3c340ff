// SPDX-License-Identifier: GPL-2.0-or-later
// Recalculation: reducing a range of shots again, in table order, under the
// current instrument settings. Ends the D and B commands.
#pragma once

#include "core/program_state.h"
#include "platform/console.h"

namespace travero {

// Asks whether to recalculate (only Y goes on) and whether to take every
// shot (N asks for the starting and the stopping station by name, a name
// not found going back to the first question); then announceThinking and
// recalculate over the range.
void recalculationDialogue(ProgramState& state, Console& console);

// reduceShot on every row from `start` through `stop` in increasing index
// order; each row takes the coordinates its FROM station has at that moment.
// A start after the stop reduces nothing.
void recalculate(ProgramState& state, Console& console, int start, int stop);

}  // namespace travero
