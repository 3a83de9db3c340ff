// SPDX-License-Identifier: GPL-2.0-or-later
// The C command: closes a survey loop whose starting point was entered
// twice under two names. Reports the closure error (distance and azimuth of
// the second position seen from the first) and its share of the whole run;
// on request spreads the error over the coordinates of every row as if all
// of it came from the compass, and computes the enclosed area in acres.
// Every question after the first report may end the command.
//
// Divisions without a result end the command with one line and leave every
// coordinate as it was: a run of no length, and an error across shots that
// all run one way (north-south or east-west), which a compass error cannot
// explain. No figure shown is ever a non-number.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

void closeLoop(ProgramState& state, Platform& platform);

}  // namespace travero
