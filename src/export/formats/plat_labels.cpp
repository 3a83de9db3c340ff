// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace travero {

namespace {

using Corners = std::array<PagePoint, 4>;

// Turns label boxes into corner points, tests these for overlap, containment and contact with a
// rectangle, and files placed boxes in a grid over the page. The grid only narrows the candidates;
// overlap() decides. A caller asks collides() first and calls add() for a box it keeps, since
// add() itself checks nothing. Page y runs down, so a positive angle turns a box clockwise.
Corners cornersOf(const LabelBox& b) {
  const double c = std::cos(b.angle);
  const double s = std::sin(b.angle);
  Corners corners;
  const std::array<std::array<double, 2>, 4> signs = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  for (size_t i = 0; i < 4; ++i) {
    const double u = signs[i][0] * b.halfWidth;
    const double v = signs[i][1] * b.halfHeight;
    corners[i] = {b.centre.x + u * c - v * s, b.centre.y + u * s + v * c};
  }
  return corners;
}

// Whether the corners of `a` and `b` fall apart along the axis at `angle`
// and the one square to it: the separating axes of `a`'s sides.
bool apartAlongSidesOf(double angle, const Corners& a, const Corners& b) {
  // A rectangle's opposite sides are parallel, so two axes cover all four of its sides.
  for (double axis : {angle, angle + std::numbers::pi / 2}) {
    const double dx = std::cos(axis);
    const double dy = std::sin(axis);
    double aMin = INFINITY, aMax = -INFINITY, bMin = INFINITY, bMax = -INFINITY;
    for (const PagePoint& p : a) {
      const double t = p.x * dx + p.y * dy;
      aMin = std::min(aMin, t);
      aMax = std::max(aMax, t);
    }
    for (const PagePoint& p : b) {
      const double t = p.x * dx + p.y * dy;
      bMin = std::min(bMin, t);
      bMax = std::max(bMax, t);
    }
    // Touching counts as apart: spans 0 to 10 and 10 to 20 share only an edge and return true
    // here.
    if (aMax <= bMin || bMax <= aMin) return true;
  }
  return false;
}

PageRect boundsOf(const LabelBox& box) {
  const Corners corners = cornersOf(box);
  // Starts inside out, so that the first corner sets all four sides.
  PageRect r{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const PagePoint& p : corners) {
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::min(r.top, p.y);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

}  // namespace

bool overlap(const LabelBox& a, const LabelBox& b) {
  const Corners ca = cornersOf(a);
  const Corners cb = cornersOf(b);
  // Both boxes' axes are needed: a gap beside a turned box may show only along that box's own
  // sides.
  return !apartAlongSidesOf(a.angle, ca, cb) && !apartAlongSidesOf(b.angle, ca, cb);
}

bool within(const LabelBox& box, const PageRect& rect) {
  const PageRect r = boundsOf(box);
  // Edges are included, so a box flush with `rect` is within it.
  return r.left >= rect.left && r.right <= rect.right && r.top >= rect.top &&
         r.bottom <= rect.bottom;
}

bool meets(const LabelBox& box, const PageRect& rect) {
  const LabelBox unturned{{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2},
                          rect.width() / 2,
                          rect.height() / 2,
                          0};
  return overlap(box, unturned);
}

LabelIndex::LabelIndex(const PageRect& page, double cellSize)
    : page_(page),
      cellSize_(cellSize),
      columns_(std::max(1, static_cast<int>(std::ceil(page.width() / cellSize)))),
      rows_(std::max(1, static_cast<int>(std::ceil(page.height() / cellSize)))),
      cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {}

LabelIndex::CellRange LabelIndex::cellsOf(const LabelBox& box) const {
  const PageRect r = boundsOf(box);
  // Off the page the outermost cells stand for all that lies beyond.
  const auto cell = [this](double at, double from, int count) {
    const double index = std::floor((at - from) / cellSize_);
    // Clamped while still a double, since converting one beyond int's range is undefined.
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(count - 1)));
  };
  return {cell(r.left, page_.left, columns_), cell(r.right, page_.left, columns_),
          cell(r.top, page_.top, rows_), cell(r.bottom, page_.top, rows_)};
}

size_t LabelIndex::cellIndex(int row, int column) const {
  return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
}

void LabelIndex::add(const LabelBox& box) {
  const int number = static_cast<int>(boxes_.size());
  boxes_.push_back(box);
  const CellRange range = cellsOf(box);
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
      // Filed under every cell its bounds reach, so two overlapping boxes share at least one cell
      // and collides() cannot miss the pair.
      cells_[cellIndex(row, column)].push_back(number);
    }
  }
}

bool LabelIndex::collides(const LabelBox& box) const {
  const CellRange range = cellsOf(box);
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
      for (int number : cells_[cellIndex(row, column)]) {
        if (overlap(box, boxes_[static_cast<size_t>(number)])) return true;
      }
    }
  }
  return false;
}

double uprightAngle(PagePoint a, PagePoint b) {
  const double from = kReadableFrom * std::numbers::pi / 180;
  // With y down, a line running straight down is at 90 degrees; 90 is not below 70, so it becomes
  // -90 and reads upwards. One at -120 is below -110 and becomes 60. Two equal points give 0.
  double angle = std::atan2(b.y - a.y, b.x - a.x);
  // Text that would run leftwards, or down the page, is turned round.
  if (angle >= from + std::numbers::pi) angle -= std::numbers::pi;
  if (angle < from) angle += std::numbers::pi;
  return angle;
}

}  // namespace travero
