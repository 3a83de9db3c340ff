// SPDX-License-Identifier: GPL-2.0-or-later
// The start of a run: title, banner, the capacity question, the table, the
// introduction, the defaults and the start-up questions.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

void infoBanner(Console& console);
void introText(Console& console);
// Asks for the table's size and makes the table.
void capacityQuestion(ProgramState& state, Platform& platform);
void prefixQuestion(ProgramState& state, Platform& platform);
void startUpQuestions(ProgramState& state, Platform& platform);
// Runs the whole start-up in its order; the menu comes next.
void startUp(ProgramState& state, Platform& platform);

}  // namespace travero
