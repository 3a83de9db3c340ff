/*
 * Turns a station name into its row in the table, or -1, with the bell and a printed line when no
 * row bears it. Typed names pass through findStation, which puts in the prefix before the search;
 * names already held whole skip that step. Both leave the row in state.foundIndex, while
 * findNamedStationRow only returns it.
 */
#include "core/station_lookup.h"

#include "core/line_prompt.h"
#include "core/number_text.h"

namespace travero {

namespace {

// Looks up `name` exactly as it stands; an empty name has been dealt with.
int lookUp(const ProgramState& state, Console& console, std::string_view name) {
  const int row = state.stations.find(name);
  if (row < 0) {
    console.bell();
    console.printLine("I can't find " + std::string(name));
  }
  return row;
}

}  // namespace

std::string withStationPrefix(std::string_view typed, std::string_view prefix) {
  // A back-quote typed alone becomes the bare prefix, since nothing follows it.
  if (typed.empty() || typed[0] != '`') return std::string(typed);
  std::string named(prefix);
  named.append(typed.substr(1));
  return named;
}

void findStation(ProgramState& state, Console& console) {
  if (state.keyAnswer.empty()) {
    state.foundIndex = -1;
    return;
  }
  state.keyAnswer = withStationPrefix(state.keyAnswer, state.stationPrefix);
  state.foundIndex = lookUp(state, console, state.keyAnswer);
}

void findNamedStation(ProgramState& state, Console& console, const std::string& name) {
  state.keyAnswer = name;
  state.foundIndex = findNamedStationRow(state, console, state.keyAnswer);
}

int findNamedStationRow(const ProgramState& state, Console& console, std::string_view name) {
  return name.empty() ? -1 : lookUp(state, console, name);
}

int promptStation(ProgramState& state, Console& console, std::string_view prompt) {
  state.keyAnswer = promptText(console, prompt, PromptMark::kWithQuestionMark);
  findStation(state, console);
  return state.foundIndex;
}

bool refuseWhenFull(const ProgramState& state, Console& console) {
  if (!state.stations.full()) return false;
  console.bell();
  // wholeNumberText brings the blanks on both sides: a capacity of 100 prints "it holds 101
  // stations".
  console.printLine("The station table is full: it holds" +
                    wholeNumberText(state.stations.rowCount()) + "stations and no more.");
  return true;
}

}  // namespace travero
