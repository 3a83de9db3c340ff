// The start of a run: title, banner, the capacity question, the table, the
// introduction, the defaults and the start-up questions.
#pragma once

#include <string_view>

#include "control/program_state.h"
#include "platform/platform.h"

namespace travero {

// The one-line description of the program: its title at start-up, and the
// line shown while a survey file is written.
inline constexpr std::string_view kProgramTitle = "TRAVERO1 - preliminary land survey reduction";

// The highest row a table may have: stationCount must stay a 16-bit count.
constexpr int kMaxCapacity = 32766;

void infoBanner(Console& console);
void introText(Console& console);
// Asks for the table's size and makes the table.
void capacityQuestion(ProgramState& state, Platform& platform);
void prefixQuestion(ProgramState& state, Platform& platform);
void startUpQuestions(ProgramState& state, Platform& platform);
// Runs the whole start-up in its order; the menu comes next.
void startUp(ProgramState& state, Platform& platform);

}  // namespace travero
