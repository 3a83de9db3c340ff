// SPDX-License-Identifier: GPL-2.0-or-later
// Copies the graphics screen to a dot-matrix printer as ESC/P 8-pin bit
// image, turned a quarter turn: 80 bands of 8 screen columns from column 639
// down, each screen row one column byte (the top pin the band's right-most
// screen column) sent twice, then 112 blank columns; 41 523 bytes in all,
// with no line end after the last band.
#pragma once

#include "platform/console.h"
#include "platform/graphics_screen.h"
#include "platform/printer.h"

namespace travero {

// Bytes the dump sends.
constexpr int kDumpBytes = 3 + 80 * 519;

// Reads the screen (it must show the picture) and sends the dump: ok when
// every byte went out; the printer's device fault when its first send (the
// line-spacing command) failed and nothing was printed; kIncomplete when it
// failed during the bands and the dump stopped. Either way the caller
// carries on.
Status dumpGraphicsToPrinter(const GraphicsScreen& screen, Printer& printer);

// The one-line report of a dump that failed, in the listings' words when
// nothing was printed; nothing when it was printed. Given once the text
// screen is back, so that the surveyor sees it.
void reportDumpOutcome(Console& console, const Status& outcome);

}  // namespace travero
