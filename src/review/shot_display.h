// SPDX-License-Identifier: GPL-2.0-or-later
// The first half of the D command: the shots as they were entered, on the
// screen a row per keystroke or on the printer in one pass. Changes nothing
// in the table.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

// Asks whether to suppress the display (only Y does) and the remarks (only
// N shows them), whether to show the typed input and whether to print (only
// Y does either); then TO at column 1, FROM at 10, COMPASS at 20, TAPE at 30
// and the remark at 40, each row under its typed text when asked. On the
// screen a key is awaited after each row and a line prompt closes it. True
// when the D command goes on to editing (a screen or suppressed display),
// false after a printer display, a device fault on it included.
bool displayShots(ProgramState& state, Platform& platform);

}  // namespace travero
