// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/free_space.h"

#include "core/number_text.h"

namespace travero {

long freeTextBytes(const ProgramState& state) {
  // Texts read from a file may hold more than the budget; nothing is then free.
  long free = static_cast<long>(state.textBudget) - static_cast<long>(state.stations.textBytes());
  return free < 0 ? 0 : free;
}

void reportFreeSpace(ProgramState& state, Console& console, FreeSpaceUse use) {
  long free = freeTextBytes(state);
  if (use == FreeSpaceUse::kShotEntry) {
    if (free < 300) {
      state.stations.compact();
      // Calls freeTextBytes again because `free` still holds the amount from before compaction.
      console.printLine("Collecting garbage, " +
                        numberText(static_cast<float>(freeTextBytes(state))) + " bytes free.");
    }
    return;
  }
  console.print(numberText(static_cast<float>(free)) + " bytes free. ");
  if (free < 1000) {
    console.print("Garbage collection time. ");
    state.stations.compact();
    console.print(numberText(static_cast<float>(freeTextBytes(state))) + " bytes free");
  }
  console.newLine();
}

}  // namespace travero
