// SPDX-License-Identifier: GPL-2.0-or-later
// Looking stations up by name, and the one guard on the table's size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "core/station_prefix.h"
#include "platform/console.h"

namespace travero {

// How a name comes to the lookup.
enum class NameForm {
  kTyped,  // as the user typed it: a leading back-quote stands for the prefix
  kWhole,  // as the program holds it (a stored FROM, the default FROM): the
           // prefix was put in where it was typed, a back-quote is part of it
};

// What a lookup found: the row, when a row in use bears the name, and the
// name as it was looked up (with the prefix put in).
struct FoundStation {
  std::optional<int> row;
  std::string name;
};

// Looks `name` up among the rows in use, the lowest row first. An empty
// `name` is no station and says nothing (a "`" that an empty prefix makes
// empty is looked up all the same); a name no row in use bears gives the
// bell and "I can't find " with the name.
FoundStation findStation(const ProgramState& state, Console& console, std::string_view name,
                         NameForm form);

// findStation(state, console, name, NameForm::kWhole).row, for a caller
// that needs only the row (a reduction, row after row): the name is not
// copied, and the row comes back in a register rather than in memory.
std::optional<int> findWholeName(const ProgramState& state, Console& console,
                                 std::string_view name);

// Asks for a station name at a line prompt with question mark and looks it
// up as typed.
FoundStation promptStation(const ProgramState& state, Console& console, std::string_view prompt);

// Every command that appends or inserts a station asks this first. When all
// capacity + 1 rows are in use it prints one line naming the limit and
// returns true: the station must be refused.
bool refuseWhenFull(const ProgramState& state, Console& console);

}  // namespace travero
