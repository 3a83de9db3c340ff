// SPDX-License-Identifier: GPL-2.0-or-later
// The keys the menu answers with a notice of its own (E, H and ?, O, P, X)
// and Q. Each is a command routine of the table in command_table.cpp.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

void eliminateNotice(ProgramState& state, Platform& platform);
void helpNotice(ProgramState& state, Platform& platform);
void offsetsNotice(ProgramState& state, Platform& platform);
void precisionNotice(ProgramState& state, Platform& platform);
// The notice, then a pause.
void segmentsNotice(ProgramState& state, Platform& platform);
// The farewell, the bell and the banner; the table ends the run after it.
void quit(ProgramState& state, Platform& platform);

}  // namespace travero
