// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/program_state.h"

namespace travero {

// Room for a few lines of text per station over a fixed base: about what the
// program's own memory left for texts beside the table.
size_t textBudgetFor(int capacity) {
  return 24000 + static_cast<size_t>(capacity + 1) * 44;
}

}  // namespace travero
