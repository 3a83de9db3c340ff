// SPDX-License-Identifier: GPL-2.0-or-later
// The D command: the shot display, then editing and recalculation.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

// displayShots; after a screen or suppressed display editingDialogue and
// recalculationDialogue follow, after a printer display the command ends.
void displayData(ProgramState& state, Platform& platform);

}  // namespace travero
