#include "core/station_lookup.h"

#include "core/line_prompt.h"
#include "core/number_text.h"

namespace travero {

void findStation(ProgramState& state, Console& console) {
  state.foundIndex = 0;
  if (state.keyAnswer.empty()) {
    state.foundIndex = -1;
    return;
  }
  if (state.keyAnswer[0] == '`') state.keyAnswer = state.stationPrefix + state.keyAnswer.substr(1);
  state.foundIndex = state.stations.find(state.keyAnswer);
  if (state.foundIndex < 0) {
    console.bell();
    console.printLine("I can't find " + state.keyAnswer);
  }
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
