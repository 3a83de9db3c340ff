// SPDX-License-Identifier: GPL-2.0-or-later
// The * command: the plan of the survey drawn with "*" on the 80 by 25 text
// screen, scaled for printing at 10 columns and 6 rows per inch.
#pragma once

#include "core/program_state.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace travero {

// Draws one shot as stars from (startColumn, startRow) to (endColumn,
// endRow), in single precision: one star per column, at the nearest cell
// (halves to even), when the shot runs flatter than 1 (row and column
// differences each biased by 0.01); else one star per row, at the truncated
// cell. A column difference of exactly -0.01 counts as steep. The walk never
// steps past its end column (shallow) or end row (steep); the other axis may
// end a cell beyond, by the bias. Stars outside rows 1..25 and columns 1..80
// are not written. Stars are written without scrolling; the cursor is left just
// after the last star written.
void drawStarLine(Console& console, float startColumn, float startRow, float endColumn,
                  float endRow);

void starMap(ProgramState& state, Platform& platform);

}  // namespace travero
