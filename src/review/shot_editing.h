// SPDX-License-Identifier: GPL-2.0-or-later
// Editing shots, the second half of the D command: pick a shot by its TO
// station, then keep or replace its FROM station, compass, tape,
// inclination and remark; or insert a shot before it, or delete it.
// Editing changes readings only: nothing is reduced until a recalculation.
#pragma once

#include "core/program_state.h"
#include "platform/console.h"

namespace travero {

// Asks whether to change something until it is answered with anything but
// Y; each change picks a row by its TO station. Asked for the new FROM, the
// answers INSERT and DELETE (all upper or all lower case) insert before or
// delete that row.
// Every changed compass answer is recorded in the row's originalInput as
// " cc" and the text (also when rejected), an accepted tape as " tt", an
// accepted inclination as " ii". "-" goes back a step.
void editingDialogue(ProgramState& state, Console& console);

// Shifts rows index .. count-1 up by one, takes the new row into use, runs
// enterShot into row index (whatever it does not set keeps the copy of the
// row that now follows), prints "This may have made a hole in your data" and
// reduces row index. A full table is refused (refuseWhenFull) before
// anything moves; false then.
bool insertShot(ProgramState& state, Console& console, int index);

// Removes row index (in use), shifting the rows above it down, then checks
// the shot that moved into its place: a FROM station that is no longer
// found gives the lookup's report and the line FROM " was referenced by "
// TO. Deleting the last row checks nothing, since no shot moved.
void deleteShot(ProgramState& state, Console& console, int index);

}  // namespace travero
