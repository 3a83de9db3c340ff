// SPDX-License-Identifier: GPL-2.0-or-later
#include "maps/plot_frame.h"

#include <cfloat>

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/number_text.h"

namespace travero {

namespace {

// Fits a survey to the graphics screen or to a text page and walks its shots. The extents come
// first: both the plot scale and the text scale are derived from them, and the station conversions
// then measure from the west and north edges they give. Each scale is the room on an axis divided
// by the survey's extent there. The walk knows nothing of scales; it hands pairs of table rows to
// a callback that does the drawing.
constexpr float kRowsForNorthSouth = 198;
constexpr float kUnitsForEastWest = 338;
constexpr float kPixelsPerUnit = 2;
constexpr float kRowsPerNsSize = 200;
constexpr float kTopoNsSize = 11050;
constexpr float kInchesNorthSouth = 4;
constexpr float kInchesEastWest = 7.9f;
constexpr float kColumnsPerInch = 10;
constexpr float kRowsPerInch = 6;

// The tighter of the two axis ratios; an axis with no extent gives none.
// Returns false when neither axis has an extent.
bool tighterRatio(float nsExtent, float ewExtent, float nsRoom, float ewRoom, float& ratio) {
  if (nsExtent > 0 && ewExtent > 0) {
    float a = nsRoom / nsExtent;
    // The smaller ratio wins so that both axes fit: extents of 990 by 3380 give 0.2 and 0.1 on the
    // graphics screen, hence 0.1.
    float b = ewRoom / ewExtent;
    ratio = a < b ? a : b;
  } else if (nsExtent > 0) {
    ratio = nsRoom / nsExtent;
  } else if (ewExtent > 0) {
    ratio = ewRoom / ewExtent;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void computeExtents(const StationTable& table, PlotFrame& frame) {
  // Starting from 0 keeps the origin inside the frame: stations lying between 100 and 300 north
  // have an extent of 300, not 200.
  frame.maxNorth = frame.minNorth = frame.maxEast = frame.minEast = 0;
  for (int i = 0; i < table.count(); ++i) {
    const StationRow r = table.row(i);
    if (r.north > frame.maxNorth) frame.maxNorth = r.north;
    if (r.north < frame.minNorth) frame.minNorth = r.north;
    if (r.east > frame.maxEast) frame.maxEast = r.east;
    if (r.east < frame.minEast) frame.minEast = r.east;
  }
}

bool askPlotScale(ProgramState& state, Console& console, PlotFrame& frame) {
  for (;;) {
    if (state.stationCount() < 2) {
      console.printLine("You ain't got no data to plot!");
      pauseForKey(console);
      return false;
    }
    console.print("set scale? N");
    const bool setScale = askKey(console) == "Y";
    frame.nsSize = 0;
    if (setScale) {
      console.print("Topo scale? Y");
      if (askKey(console) == "N") {
        frame.nsSize = promptDecimal(console, "N-S size->", PromptMark::kWithoutQuestionMark);
      } else {
        frame.nsSize = kTopoNsSize;
      }
    }
    frame.maxNorth = frame.minNorth = frame.maxEast = frame.minEast = 0;
    console.print("Send it to the printer? N");
    frame.toPrinter = askKey(console) == "Y";
    computeExtents(state.stations, frame);

    // With no extent on either axis every scale fits; FLT_MAX still refuses
    // a typed size so small that its scale is no finite number.
    const bool bounded =
        tighterRatio(frame.maxNorth - frame.minNorth, frame.maxEast - frame.minEast,
                     kRowsForNorthSouth, kUnitsForEastWest, frame.fitScale);
    if (!bounded) frame.fitScale = FLT_MAX;

    // A size of 0 means fit to the screen, whether scaling was declined or 0 was typed.
    if (frame.nsSize == 0) {
      frame.plotScale = bounded ? frame.fitScale : 1;
    } else {
      frame.plotScale = kRowsPerNsSize / frame.nsSize;
      // For a N-S extent of 990 the fit is 0.2, so 800, which gives 0.25, is refused and 1000 is
      // named as the bound. The loop then asks every question again.
      if (frame.plotScale > frame.fitScale) {
        console.print("N-S size too small. Must be > ");
        console.printLine(numberText(kRowsPerNsSize / frame.fitScale));
        continue;
      }
    }
    frame.plotAspect = frame.toPrinter ? state.PRNX : state.SCRX;
    return true;
  }
}

void fitText(PlotFrame& frame) {
  if (!tighterRatio(frame.maxNorth - frame.minNorth, frame.maxEast - frame.minEast,
                    kInchesNorthSouth, kInchesEastWest, frame.inchesPerFoot)) {
    frame.inchesPerFoot = 1;
  }
}

// Rows count downwards, so north is measured from the top edge. The aspect is applied as in the
// test square, which keeps the calibration valid for maps.
PixelPoint stationPixel(const PlotFrame& frame, const StationRow& station) {
  const float s = frame.plotScale;
  const float a = frame.plotAspect;
  PixelPoint p;
  if (a <= 1) {
    p.x = (station.east - frame.minEast) * kPixelsPerUnit * s + 1;
    p.y = (frame.maxNorth - station.north) * s * a + 1;
  } else {
    p.x = (station.east - frame.minEast) * kPixelsPerUnit * s / a + 1;
    p.y = (frame.maxNorth - station.north) * s + 1;
  }
  return p;
}

// Cells count from 1. At the fitted scale 4 inches reach row 25 and 7.9 inches reach column 80.
CellPoint stationCell(const PlotFrame& frame, const StationRow& station) {
  const float f = frame.inchesPerFoot;
  CellPoint c;
  c.column = (station.east - frame.minEast) * f * kColumnsPerInch + 1;
  c.row = (frame.maxNorth - station.north) * f * kRowsPerInch + 1;
  return c;
}

// Searches backwards from row i itself, so of several rows with the same name the latest one up to
// i is taken, and a row naming itself as its origin is found at once.
int findFromRow(const StationTable& table, int i) {
  const std::string_view from = table.row(i).fromName;
  for (int j = i; j >= 0; --j) {
    if (table.row(j).name == from) return j;
  }
  return -1;
}

bool plotWalk(const StationTable& table, Console& console, const DrawSegment& draw,
              const std::function<void()>& beforeMessage) {
  for (int i = 0; i < table.count(); ++i) {
    int j = findFromRow(table, i);
    if (j < 0) {
      // Runs before the message so that the caller can leave the graphics screen first; segments
      // already drawn are not undone.
      if (beforeMessage) beforeMessage();
      console.printLine("Station " + std::string(table.row(i).fromName) +
                        " missing. Plot aborted.");
      return false;
    }
    draw(j, i);
  }
  return true;
}

}  // namespace travero
