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

enum class DumpOutcome {
  kPrinted,     // every byte was sent
  kNotStarted,  // the printer failed at once (device fault): nothing printed
  kBroken,      // the printer failed during the bands: reported, dump stopped
};

// Bytes the dump sends.
constexpr int kDumpBytes = 3 + 80 * 519;

// Reads the screen (it must show the picture) and sends the dump. A device
// fault on the first send (the line-spacing command) ends the dump quietly;
// a later failure stops it. Either way the caller carries on.
DumpOutcome dumpGraphicsToPrinter(const GraphicsScreen& screen, Printer& printer);

// The one-line report of a dump that broke off; nothing for the others.
// Given once the text screen is back, so that the surveyor sees it.
void reportDumpOutcome(Console& console, DumpOutcome outcome);

}  // namespace travero
