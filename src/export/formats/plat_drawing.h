// SPDX-License-Identifier: GPL-2.0-or-later
// What the plat draws, placed on the sheet: a line a shot (those of the
// loops heavier), a mark and a name a station, and along each course of a
// loop its bearing and distance where they find room. Names come first,
// each on the side of its mark freest of its own lines, where it overlaps
// no mark and no name before it; a course's label goes outside its loop,
// else inside, else it is left out; a closed loop's acreage goes inside it
// where there is room. Where shots are short on the page (a large survey
// at a small scale) the marks and lines are drawn finer, so that the plan
// is not one blot.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/formats/format_table.h"
#include "export/formats/plat_layout.h"

namespace travero {

// How wide a text sets, points, at `size` points.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double width(std::string_view utf8, double size, bool bold) const = 0;
};

// A text's box reaches this far above its baseline and below it, as parts
// of its size.
inline constexpr double kAscent = 0.76;
inline constexpr double kDescent = 0.24;

inline constexpr double kNameSize = 6.5;
inline constexpr double kCourseSize = 6;
inline constexpr double kAcreageSize = 7;
// Marks and lines at full weight, where shots are long enough on the page.
inline constexpr double kMarkRadius = 1.8;
inline constexpr double kLoopLineWidth = 1.0;
inline constexpr double kSpurLineWidth = 0.35;

struct PlatLine {
  PagePoint from;
  PagePoint to;
  bool loop = false;  // a course of a loop: drawn heavier
};

struct PlatMark {
  PagePoint at;
  bool assigned = false;  // a station with assigned coordinates
};

// A text set from `origin`, the left end of its baseline, turned by
// `angle` (radians, clockwise).
struct PlacedText {
  std::string text;
  PagePoint origin;
  double angle = 0;
  double size = 0;
  bool bold = false;
};

// How many labels there were to give, and how many found no room.
struct LabelCounts {
  int courses = 0;  // courses of the loops with a bearing and a distance
  int coursesLeftOut = 0;
  int names = 0;  // stations with a name
  int namesLeftOut = 0;
};

struct PlatDrawing {
  std::vector<PlatLine> lines;
  std::vector<PlatMark> marks;
  std::vector<PlacedText> texts;
  LabelCounts counts;
  // The weights drawn: the full ones times a factor of 0.15 to 1 that
  // follows how long the shots are on the page.
  double markRadius = kMarkRadius;
  double loopLineWidth = kLoopLineWidth;
  double spurLineWidth = kSpurLineWidth;
};

inline constexpr double kSquareFeetPerAcre = 43560;

// A course's label: "N 12°00' E  412.00'".
std::string courseLabel(double bearing, double distance);

// The area the plat gives a closed loop, square feet: that of the courses
// it labels (the described ones), or when it labels none, that of the
// loop as the report gives it.
std::optional<double> platArea(const SurveyClosure& closure, const LoopClosure& loop);

PlatDrawing drawPlat(const FormatInput& input, const SheetLayout& sheet,
                     const TextMeasure& measure);

}  // namespace travero
