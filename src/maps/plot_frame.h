// SPDX-License-Identifier: GPL-2.0-or-later
// What the two plan views share: the extents of the survey (always holding
// the origin), the scale dialogue and fit of the graphics map, the fit of the
// star map, the placing of a station on a pixel or a character cell, and the
// walk that draws every shot from its FROM station to its own station.
#pragma once

#include <functional>

#include "core/program_state.h"
#include "core/station_table.h"
#include "platform/console.h"

namespace travero {

// The working values of one map command; built afresh each time.
struct PlotFrame {
  float maxNorth = 0;
  float minNorth = 0;
  float maxEast = 0;
  float minEast = 0;
  float nsSize = 0;         // feet the 200 pixel rows stand for; 0 = fitted
  float fitScale = 0;       // pixel rows per foot at which the extents just fit
  float inchesPerFoot = 0;  // star map scale
  float plotScale = 0;      // pixel rows per foot used for drawing
  bool toPrinter = false;
  float plotAspect = 1;  // SCRX, or PRNX for the printer
};

// A graphics-screen position, in pixels (not yet rounded).
struct PixelPoint {
  float x = 0;
  float y = 0;
};

// A text-screen position, 1-based (not yet rounded).
struct CellPoint {
  float column = 0;
  float row = 0;
};

// Sets the extents to 0, then widens them over rows 0 .. count-1.
void computeExtents(const StationTable& table, PlotFrame& frame);

// The graphics map's opening dialogue. With fewer than 2 stations says
// there is no data to plot, pauses and returns false. Otherwise asks
// for the scale and the printer and fits the survey, asking again from the
// start while a typed N-S size is too small; returns true with nsSize,
// toPrinter, the extents, fitScale, plotScale and plotAspect set.
// An axis along which the survey has no extent does not limit the fit; when
// neither has one, any size fits and the automatic scale is 1 pixel row per
// foot (every station lies on the north-west corner).
bool askPlotScale(ProgramState& state, Console& console, PlotFrame& frame);

// The star map's scale from the extents: 4 inches north-south, 7.9 east-west,
// whichever is tighter. An axis without extent does not limit it; with
// neither, 1 inch per foot.
void fitText(PlotFrame& frame);

// Where a station lies on the graphics screen (plotScale, plotAspect). The
// aspect only ever shrinks an axis: north-south when at most 1, east-west
// when above.
PixelPoint stationPixel(const PlotFrame& frame, const StationRow& station);

// Where a station lies on the text screen (inchesPerFoot).
CellPoint stationCell(const PlotFrame& frame, const StationRow& station);

// The row j <= i nearest below or at i whose name is row i's fromName, or -1.
int findFromRow(const StationTable& table, int i);

// Draws one shot: from the FROM station's row to the row itself.
using DrawSegment = std::function<void(int fromRow, int row)>;

// Visits rows 0 .. count-1 in order and draws each shot. When a row's FROM
// station is missing, calls `beforeMessage` (if any), prints "Station ", the
// FROM name and " missing. Plot aborted." on a line, and returns false.
bool plotWalk(const StationTable& table, Console& console, const DrawSegment& draw,
              const std::function<void()>& beforeMessage = {});

}  // namespace travero
