// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/station_lookup.h"

#include <utility>

#include "core/line_prompt.h"
#include "core/number_text.h"

namespace travero {

FoundStation findStation(const ProgramState& state, Console& console, std::string_view name,
                         NameForm form) {
  // Tested before the prefix goes in, so only an empty `name` leaves here without the bell.
  if (name.empty()) return {};
  std::string whole =
      form == NameForm::kTyped ? withStationPrefix(name, state.stationPrefix) : std::string(name);
  const int row = state.stations.find(whole);
  if (row >= 0) return {row, std::move(whole)};
  console.bell();
  console.printLine("I can't find " + whole);
  return {std::nullopt, std::move(whole)};
}

std::optional<int> findWholeName(const ProgramState& state, Console& console,
                                 std::string_view name) {
  // An empty name skips the search and falls through as -1; findStation then returns no row,
  // silently.
  const int row = name.empty() ? -1 : state.stations.find(name);
  if (row >= 0) return row;
  // Reached on a miss or an empty name: the search runs again, and the name is copied, only here,
  // so the message stays in one place.
  return findStation(state, console, name, NameForm::kWhole).row;  // which tells why
}

FoundStation promptStation(const ProgramState& state, Console& console, std::string_view prompt) {
  const std::string typed = promptText(console, prompt, PromptMark::kWithQuestionMark);
  return findStation(state, console, typed, NameForm::kTyped);
}

bool refuseWhenFull(const ProgramState& state, Console& console) {
  if (!state.stations.full()) return false;
  console.bell();
  // The number brings its own leading and trailing space, so the words around it have none:
  // capacity 100 gives "holds 101 stations".
  console.printLine("The station table is full: it holds" +
                    wholeNumberText(state.stations.rowCount()) + "stations and no more.");
  return true;
}

}  // namespace travero
