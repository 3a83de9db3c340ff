// SPDX-License-Identifier: GPL-2.0-or-later
// The M command: the plan of the survey on the graphics screen, one line per
// shot, shown until a key is pressed; on request dumped to the printer, with
// the printed map's N-S size and scale shown afterwards.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

void graphicsMap(ProgramState& state, Platform& platform);

}  // namespace travero
