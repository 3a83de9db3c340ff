// SPDX-License-Identifier: GPL-2.0-or-later
// The L command: every station in use with its north and east coordinates
// rounded to whole feet (roundHalfUp), optionally its remark, on the screen a row per
// keystroke or on the printer in one pass. Changes nothing in the table.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

// Asks whether to suppress the remarks (only N shows them) and whether to
// print (only Y does), then the listing: TO at column 1, NORTH at 20, EAST
// at 30, the remark at 40. On the screen a key is awaited after each row and
// a line prompt closes it; on the printer the rows run through and a device
// fault is reported in one line.
void listCoordinates(ProgramState& state, Platform& platform);

}  // namespace travero
