// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/throw_out.h"

#include "core/dialogue.h"
#include "datafile/save_dialogue.h"

namespace travero {

void throwOut(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  console.print("Wanna save it first? Y");
  if (askKey(console) == "N") {
    state.stations.clear();
    return;
  }
  // An unsaved survey thrown out can never be had back: keep it unless the
  // file was written.
  if (saveDialogue(state, platform)) {
    state.stations.clear();
  } else {
    console.printLine("Nothing was saved, so I kept the data.");
  }
}

}  // namespace travero
