// SPDX-License-Identifier: GPL-2.0-or-later
// The free text storage report of the menu and of shot entry.
#pragma once

#include "core/program_state.h"
#include "platform/console.h"

namespace travero {

// Free text storage in bytes: the budget less what the table's texts hold.
long freeTextBytes(const ProgramState& state);

enum class FreeSpaceUse { kMenu, kShotEntry };

// Menu: " F  bytes free. " and, below 1000, "Garbage collection time. ",
// compaction and the new figure with " bytes free"; then the line end.
// Shot entry: nothing unless below 300; then "Collecting garbage, ", the
// figure after compaction and " bytes free." on a line.
void reportFreeSpace(ProgramState& state, Console& console, FreeSpaceUse use);

}  // namespace travero
