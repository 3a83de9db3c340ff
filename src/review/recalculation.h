// Recalculation: reducing a range of shots again, in table order, under the
// current instrument settings. Ends the D and B commands.
#pragma once

#include "core/program_state.h"
#include "platform/console.h"

namespace travero {

// "Wanna recalculate? N" (only Y goes on), "All of 'em? Y" (N asks the
// line prompts "Starting station->" and "Stopping station->", a name not
// found going back to the first question), announceThinking, then
// recalculate over the range.
void recalculationDialogue(ProgramState& state, Console& console);

// reduceShot on every row from `start` through `stop` in increasing index
// order; each row takes the coordinates its FROM station has at that moment.
// A start after the stop reduces nothing.
void recalculate(ProgramState& state, Console& console, int start, int stop);

}  // namespace travero
