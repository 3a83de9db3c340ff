// SPDX-License-Identifier: GPL-2.0-or-later
// The K command: draws a test square as the graphics map would draw a square
// survey, optionally prints it, asks for its measured width and height and
// offers to correct the aspect (SCRX for the screen, PRNX for the printer)
// by their ratio, for the rest of the run.
#pragma once

#include "core/program_state.h"
#include "platform/graphics_screen.h"
#include "platform/platform.h"

namespace travero {

// The six lines of the test square for aspect `a`: a square of 199
// horizontal units (2 pixels each) by 199 rows at scale 1, with its two
// centre lines; the vertical scaled by a when a <= 1, the horizontal
// divided by a otherwise.
void drawTestSquare(GraphicsScreen& graphics, float a);

void calibrateAspect(ProgramState& state, Platform& platform);

}  // namespace travero
