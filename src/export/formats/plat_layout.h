// SPDX-License-Identifier: GPL-2.0-or-later
// Where the plat's parts stand on the sheet, and at what scale: the sheet
// turned as the survey fits best, a border half an inch in, the title
// block in its lower right corner, and the plan centred in the room above
// or beside the block at the largest engineer's scale that holds it.
// Page points run right and down from the sheet's top left corner.
#pragma once

#include "export/formats/plan_extents.h"
#include "export/formats/plat_options.h"

namespace travero {

inline constexpr double kPointsPerInch = 72;

struct PagePoint {
  double x = 0;
  double y = 0;
};

struct PageRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

struct SheetLayout {
  double width = 0;  // points, as the sheet is turned
  double height = 0;
  bool landscape = false;
  PageRect border;          // the frame; everything is drawn within it
  PageRect titleBlock;      // in the border's lower right corner
  PageRect drawing;         // where the plan goes, clear of the title block
  double feetPerInch = 10;  // the scale: 1 inch = feetPerInch feet
  double centreNorth = 0;   // the plan's middle, feet: the drawing's middle
  double centreEast = 0;

  // Where a point of the plan falls on the page, north up.
  PagePoint place(double north, double east) const;
};

// The engineer's scale for a plan that needs at least `feetPerInch`: the
// smallest of 10, 20, 30, 40, 50, 60, 100, 200, ... 600, 1000, 2000, ...
// (1 to 6 times a power of ten, from 10 on) that is not below it.
double engineersScale(double feetPerInch);

// How far labels may reach past the plan's outer stations: the drawing
// keeps that much room on each side.
inline constexpr double kLabelRoom = 0.3 * kPointsPerInch;

// The sheet for `plan` on `paper` with a title block of the size given
// (points). Of portrait and landscape, and of the room above and the room
// beside the block, the one that takes the largest scale wins; between
// equals, the sheet turned the way the plan is longer.
SheetLayout layoutSheet(PaperSize paper, const PlanExtents& plan, double blockWidth,
                        double blockHeight);

}  // namespace travero
