#include "core/station_lookup.h"

#include "core/line_prompt.h"
#include "core/number_text.h"

namespace travero {

namespace {

// Looks up keyAnswer exactly as it stands; an empty key has been dealt
// with.
void lookUp(ProgramState& state, Console& console) {
  state.foundIndex = state.stations.find(state.keyAnswer);
  if (state.foundIndex < 0) {
    console.bell();
    console.printLine("I can't find " + state.keyAnswer);
  }
}

}  // namespace

void findStation(ProgramState& state, Console& console) {
  if (state.keyAnswer.empty()) {
    state.foundIndex = -1;
    return;
  }
  if (state.keyAnswer[0] == '`') state.keyAnswer = state.stationPrefix + state.keyAnswer.substr(1);
  lookUp(state, console);
}

void findNamedStation(ProgramState& state, Console& console, const std::string& name) {
  state.keyAnswer = name;
  if (state.keyAnswer.empty()) {
    state.foundIndex = -1;
    return;
  }
  lookUp(state, console);
}

int promptStation(ProgramState& state, Console& console, std::string_view prompt) {
  state.keyAnswer = promptText(console, prompt, PromptMark::kWithQuestionMark);
  findStation(state, console);
  return state.foundIndex;
}

bool refuseWhenFull(const ProgramState& state, Console& console) {
  if (!state.stations.full()) return false;
  console.bell();
  console.printLine("The station table is full: it holds" +
                    wholeNumberText(state.stations.rowCount()) + "stations and no more.");
  return true;
}

}  // namespace travero
