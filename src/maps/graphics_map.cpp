// SPDX-License-Identifier: GPL-2.0-or-later
#include "maps/graphics_map.h"

#include "core/number_text.h"
#include "maps/graphics_failure.h"
#include "maps/plot_frame.h"
#include "maps/printer_dump.h"

namespace travero {

namespace {

constexpr float kPrintedInchesPerNsSize = 5.52f;

// The right-hand 40 pixels of the top and bottom rows.
void drawFrameTicks(GraphicsScreen& graphics) {
  graphics.line(600, 0, 639, 0);
  graphics.line(600, 199, 639, 199);
}

}  // namespace

void graphicsMap(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  GraphicsScreen& graphics = platform.graphics;
  PlotFrame frame;
  if (!askPlotScale(state, console, frame)) return;
  if (Status opened = graphics.open(); !opened.ok()) {
    reportGraphicsFailure(console, opened.code(), GraphicsSite::kMap);
    return;
  }
  drawFrameTicks(graphics);
  const StationTable& table = state.stations;
  const bool complete = plotWalk(
      table, console,
      [&](int from, int to) {
        PixelPoint a = stationPixel(frame, table.row(from));
        PixelPoint b = stationPixel(frame, table.row(to));
        graphics.line(a.x, a.y, b.x, b.y);
      },
      [&] { graphics.close(); });
  console.readKey();
  // After a missing station the graphics screen is gone: no map to print.
  if (!frame.toPrinter || !complete) {
    graphics.close();
    return;
  }
  const float printedNsSize = 200 / frame.plotScale;
  const float printedScale = printedNsSize / kPrintedInchesPerNsSize;
  Status printed = dumpGraphicsToPrinter(graphics, platform.printer);
  graphics.close();
  reportDumpOutcome(console, printed);
  console.locate(25, 30);
  console.print("N-S size is ");
  console.zone();
  console.print(numberText(printedNsSize));
  console.print("Scale = ");
  console.print(numberText(printedScale));
  // The line end on the bottom row must not scroll the size line off it (as
  // with the star map's label): the menu goes on from row 24.
  console.locate(24, 1);
}

}  // namespace travero
