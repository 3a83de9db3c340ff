// SPDX-License-Identifier: GPL-2.0-or-later
#include "review/data_command.h"

#include "review/recalculation.h"
#include "review/shot_display.h"
#include "review/shot_editing.h"

namespace travero {

// Runs the shot display and, when that returns true, the editing dialogue and then the
// recalculation dialogue on the same state.
void displayData(ProgramState& state, Platform& platform) {
  if (!displayShots(state, platform)) return;
  editingDialogue(state, platform.console);
  recalculationDialogue(state, platform.console);
}

}  // namespace travero
