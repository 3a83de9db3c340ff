// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_layout.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace travero {

namespace {

constexpr double kMargin = 0.5 * kPointsPerInch;  // paper to border

// The scale at which `plan` fits `room`, or infinity when nothing does.
double scaleFor(const PlanExtents& plan, const PageRect& room) {
  const double width = (room.width() - 2 * kLabelRoom) / kPointsPerInch;
  const double height = (room.height() - 2 * kLabelRoom) / kPointsPerInch;
  if (width <= 0 || height <= 0) return std::numeric_limits<double>::infinity();
  const double needed =
      std::max((plan.maxEast - plan.minEast) / width, (plan.maxNorth - plan.minNorth) / height);
  return engineersScale(needed);
}

}  // namespace

PagePoint SheetLayout::place(double north, double east) const {
  const double pointsPerFoot = kPointsPerInch / feetPerInch;
  return {(drawing.left + drawing.right) / 2 + (east - centreEast) * pointsPerFoot,
          (drawing.top + drawing.bottom) / 2 - (north - centreNorth) * pointsPerFoot};
}

double engineersScale(double feetPerInch) {
  if (!(feetPerInch < std::numeric_limits<double>::max())) return feetPerInch;
  for (int exponent = 1;; ++exponent) {
    for (int step = 1; step <= 6; ++step) {
      // The double nearest step times ten to the power, as a figure written
      // out reads, so that its text is round however large it is.
      const double scale = std::stod(std::to_string(step) + "e" + std::to_string(exponent));
      // A hair's allowance, so that a plan of exactly 4 inches at 1" = 50'
      // is not pushed to 60 by rounding.
      if (scale >= feetPerInch * (1 - 1e-12)) return scale;
    }
  }
}

SheetLayout layoutSheet(PaperSize paper, const PlanExtents& plan, double blockWidth,
                        double blockHeight) {
  SheetLayout best;
  best.feetPerInch = std::numeric_limits<double>::infinity();
  const bool planIsWide = plan.maxEast - plan.minEast > plan.maxNorth - plan.minNorth;
  for (bool landscape : {false, true}) {
    SheetLayout sheet;
    sheet.landscape = landscape;
    sheet.width = landscape ? paper.height : paper.width;
    sheet.height = landscape ? paper.width : paper.height;
    sheet.border = {kMargin, kMargin, sheet.width - kMargin, sheet.height - kMargin};
    const PageRect& b = sheet.border;
    sheet.titleBlock = {b.right - blockWidth, b.bottom - blockHeight, b.right, b.bottom};
    const std::array<PageRect, 2> rooms = {
        PageRect{b.left, b.top, b.right, sheet.titleBlock.top},   // above the block
        PageRect{b.left, b.top, sheet.titleBlock.left, b.bottom}  // beside it
    };
    for (const PageRect& room : rooms) {
      const double scale = scaleFor(plan, room);
      const bool better =
          best.width == 0 || scale < best.feetPerInch ||
          (scale == best.feetPerInch && best.landscape != planIsWide && landscape == planIsWide);
      if (!better) continue;
      best = sheet;
      best.drawing = room;
      best.feetPerInch = scale;
    }
  }
  best.centreNorth = (plan.minNorth + plan.maxNorth) / 2;
  best.centreEast = (plan.minEast + plan.maxEast) / 2;
  return best;
}

}  // namespace travero
