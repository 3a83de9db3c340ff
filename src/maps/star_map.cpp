// SPDX-License-Identifier: GPL-2.0-or-later
#include "maps/star_map.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/dialogue.h"
#include "core/number_text.h"
#include "maps/plot_frame.h"

namespace travero {

namespace {

// No segment between stations on the screen takes more than 81 steps; this
// only stops a walk whose coordinates are far outside it.
constexpr int kMostSteps = 1000;

float roundHalfEven(float v) {
  const float below = std::floor(v);
  const float fraction = v - below;
  if (fraction < 0.5f) return below;
  if (fraction > 0.5f) return below + 1;
  return std::fmod(below, 2.0f) == 0 ? below : below + 1;
}

float signOf(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

bool isPast(float v, float end, float step) {
  return step > 0 ? v > end : (step < 0 && v < end);
}

float notPast(float v, float end, float step) {
  return isPast(v, end, step) ? end : v;
}

// Writes a star at a cell, as a character written at the cursor would be,
// but without wrapping or scrolling.
void putStar(Console& console, float row, float column) {
  if (!(row >= 1 && row <= TextScreen::kRows && column >= 1 && column <= TextScreen::kColumns)) {
    return;
  }
  const int r = static_cast<int>(row);
  const int c = static_cast<int>(column);
  console.screen().putCell(r, c, U'*');
  if (c < TextScreen::kColumns) {
    console.locate(r, c + 1);
  } else if (r < TextScreen::kRows) {
    console.locate(r + 1, 1);
  } else {
    console.locate(r, c);
  }
}

}  // namespace

void drawStarLine(Console& console, float startColumn, float startRow, float endColumn,
                  float endRow) {
  float walkRow = startRow;
  float walkColumn = startColumn;
  const float dRow = endRow - startRow;
  const float dColumn = endColumn - startColumn;
  const float divisor = dColumn + 0.01f;
  // A divisor of 0 has no slope: the segment is as good as vertical.
  const float slope =
      divisor == 0 ? std::numeric_limits<float>::infinity() : std::fabs((dRow + 0.01f) / divisor);
  const float rowStep = signOf(dRow);
  const float columnStep = signOf(dColumn);

  // Only the axis a walk steps along is held to the end cell; the other
  // follows the biased slope and may end a cell beyond the end station.
  if (slope < 1) {
    const float lastColumn = roundHalfEven(endColumn);
    for (int step = 0; step < kMostSteps; ++step) {
      const float column = roundHalfEven(walkColumn);
      const bool done = column == lastColumn || isPast(column, lastColumn, columnStep);
      putStar(console, roundHalfEven(walkRow), notPast(column, lastColumn, columnStep));
      if (done) return;
      walkColumn = walkColumn + columnStep;
      walkRow = slope * rowStep + walkRow;
    }
  } else {
    const float lastRow = std::floor(endRow);
    for (int step = 0; step < kMostSteps; ++step) {
      const float row = std::floor(walkRow);
      const bool done = row == lastRow || isPast(row, lastRow, rowStep);
      putStar(console, notPast(row, lastRow, rowStep), std::floor(walkColumn));
      if (done) return;
      walkRow = walkRow + rowStep;
      walkColumn = columnStep / slope + walkColumn;
    }
  }
}

void starMap(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  if (state.stationCount() < 2) {
    console.printLine("You ain't got no data to plot!");
    pauseForKey(console);
    return;
  }
  console.printLine("The map will dump to your printer at the proper aspect in normal pica ");
  console.printLine("(10/inch horizontal & 6/inch vertical). Use print screen key.");
  pauseForKey(console);
  PlotFrame frame;
  computeExtents(state.stations, frame);
  fitText(frame);
  console.clear();
  const StationTable& table = state.stations;
  plotWalk(table, console, [&](int from, int to) {
    CellPoint a = stationCell(frame, table.row(from));
    CellPoint b = stationCell(frame, table.row(to));
    drawStarLine(console, a.column, a.row, b.column, b.row);
  });
  console.readKey();
  // The label goes over the map cell by cell: a line end on the bottom row
  // would scroll the map.
  const float f = frame.inchesPerFoot;
  const std::string label = "N-S size =" + numberText(4 / f) + " Scale =" + numberText(1 / f);
  int column = 30;
  for (char c : label) {
    console.screen().putCell(TextScreen::kRows, column++, static_cast<unsigned char>(c));
  }
  console.locate(24, 1);
}

}  // namespace travero
