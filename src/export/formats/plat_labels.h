// SPDX-License-Identifier: GPL-2.0-or-later
// The boxes of the plat's texts and marks, and the index that tells
// whether a new one would overlap one placed already.
#pragma once

#include <vector>

#include "export/formats/plat_layout.h"

namespace travero {

// A rectangle turned by `angle` (radians, clockwise on the page) about its
// centre; unturned, its width runs along the page's x.
struct LabelBox {
  PagePoint centre;
  double halfWidth = 0;
  double halfHeight = 0;
  double angle = 0;
};

bool overlap(const LabelBox& a, const LabelBox& b);
// The box's corners all lie within `rect`.
bool within(const LabelBox& box, const PageRect& rect);
// The box meets `rect` (an unturned box).
bool meets(const LabelBox& box, const PageRect& rect);

// Boxes filed by the cells of a grid over the page, so that a new box is
// tested only against those near it.
class LabelIndex {
 public:
  LabelIndex(const PageRect& page, double cellSize);
  void add(const LabelBox& box);
  // A box added overlaps this one.
  bool collides(const LabelBox& box) const;

 private:
  struct CellRange {
    int firstColumn, lastColumn, firstRow, lastRow;
  };
  CellRange cellsOf(const LabelBox& box) const;
  size_t cellIndex(int row, int column) const;

  PageRect page_;
  double cellSize_;
  int columns_;
  int rows_;
  std::vector<LabelBox> boxes_;
  std::vector<std::vector<int>> cells_;  // row-major; each the boxes that reach it
};

// The angle, radians, at which text along the line from `a` to `b` reads
// upright: from the bottom of the sheet or from its right, never from its
// left or its top. A line within 20 degrees of running up and down reads
// upwards, from the right, whichever way it leans; any other reads from
// the bottom. Within [-110, 70) degrees, clockwise from the page's right.
inline constexpr double kReadableFrom = -110;  // degrees
double uprightAngle(PagePoint a, PagePoint b);

}  // namespace travero
