// SPDX-License-Identifier: GPL-2.0-or-later
#include "maps/graphics_failure.h"

#include "core/dialogue.h"
#include "core/number_text.h"

namespace travero {

void reportGraphicsFailure(Console& console, int errorCode, GraphicsSite site) {
  console.printLine("I can't plot on your computer. I only know CGA.");
  console.printLine("Error " + wholeNumberText(errorCode) + " in line " +
                    wholeNumberText(static_cast<int>(site)));
  pauseForKey(console);
}

}  // namespace travero
