// SPDX-License-Identifier: GPL-2.0-or-later
// T: throwing the data out.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

// Offers to save; empties the table when the file was written or the
// answer was "N", and otherwise says it kept the data.
void throwOut(ProgramState& state, Platform& platform);

}  // namespace travero
