// SPDX-License-Identifier: GPL-2.0-or-later
// The B command: moves station a by the difference between stations b and
// c, so that b would stand where c stands, then offers a recalculation
// through which the stations computed from a follow it.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

// Three line prompts (each with question mark, each on a line of its own)
// name a, b and c; a name not found ends the command after the lookup's
// report and pauseForKey, with nothing changed. Then north(a) = north(a) -
// north(b) + north(c), likewise east, worked in double and stored in single
// precision, and recalculationDialogue.
void reassignStation(ProgramState& state, Platform& platform);

}  // namespace travero
