// Looking stations up by name, and the one guard on the table's size.
#pragma once

#include <string>
#include <string_view>

#include "core/program_state.h"
#include "platform/console.h"

namespace travero {

// A station name as the user typed it, with `prefix` put in for a leading
// back-quote ("`12" with the prefix "N" is "N12"); any other as it stands.
std::string withStationPrefix(std::string_view typed, std::string_view prefix);

// Looks up state.keyAnswer, a name as the user typed it, among the rows in
// use into state.foundIndex. An empty key gives -1 silently. A leading
// back-quote is replaced by the station prefix first (keyAnswer keeps the
// result). A name no row in use bears gives -1, the bell and "I can't find "
// with the name.
void findStation(ProgramState& state, Console& console);

// The same lookup for a name the program already holds whole (a stored
// FROM, the default FROM): a leading back-quote is part of the name, since
// the prefix was put in where the name was typed. keyAnswer becomes `name`.
void findNamedStation(ProgramState& state, Console& console, const std::string& name);

// The same lookup, with the same report, that leaves keyAnswer and
// foundIndex alone: the row, or -1. For a run of lookups (a recalculation)
// whose caller sets keyAnswer once, as the last of them would have.
int findNamedStationRow(const ProgramState& state, Console& console, std::string_view name);

// Asks for a station name at a line prompt with question mark and looks it
// up: the row, or -1 (with the lookup's report for a name not found).
// keyAnswer keeps the name as looked up.
int promptStation(ProgramState& state, Console& console, std::string_view prompt);

// Every command that appends or inserts a station asks this first. When all
// capacity + 1 rows are in use it prints one line naming the limit and
// returns true: the station must be refused.
bool refuseWhenFull(const ProgramState& state, Console& console);

}  // namespace travero
