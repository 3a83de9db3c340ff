// SPDX-License-Identifier: GPL-2.0-or-later
// Entering shots: the S command and the dialogue of one shot, which shot
// editing also uses to insert a shot.
#pragma once

#include "core/program_state.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace travero {

enum class ShotOutcome {
  kStop,      // no shot: the surveyor is done
  kAgain,     // no shot: ask for a TO name again
  kComplete,  // the row holds a whole shot
};

// The dialogue of one shot into row `row` (0 .. capacity, in use or not):
// TO, FROM (a row in use, default lastStation), compass, backcompass and
// offset when in use, tape, inclination when a clinometer is in use,
// remark. A reply of "-" steps back. Readings are converted under the
// current settings and range-checked; every reply from the first compass on
// is recorded in originalInput behind a code letter. lastStation becomes the
// new name once the FROM is accepted. Never changes the count of rows in use
// and reduces nothing.
ShotOutcome enterShot(ProgramState& state, Console& console, int row);

// The S command: assigns a first station when the table is empty, asks the
// prefix once, then takes shots until an empty TO name, reducing each and
// taking its row into use. A full table is refused before a TO name is
// asked.
void shootStations(ProgramState& state, Platform& platform);

}  // namespace travero
