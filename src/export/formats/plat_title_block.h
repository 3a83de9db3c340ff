// SPDX-License-Identifier: GPL-2.0-or-later
// The plat's title block, laid out within its own box (points from its top
// left corner): the title, "Preliminary survey, not a boundary survey",
// each loop's area and precision, the adjustment, the basis of bearings,
// what became of the course labels, the scale in words and as a bar, the
// north arrow, the program's version and the date when --date gives one.
#pragma once

#include <string>
#include <vector>

#include "export/formats/format_table.h"
#include "export/formats/plat_drawing.h"

namespace travero {

inline constexpr double kTitleBlockWidth = 3 * kPointsPerInch;
// Loops named one by one; the closure report has the rest.
inline constexpr size_t kListedLoops = 6;
// The north arrow's length, from its foot to its point.
inline constexpr double kArrowLength = 30;

enum class NorthKind { kMagnetic, kTrue, kGrid };

struct TitleBlock {
  double width = kTitleBlockWidth;
  double height = 0;
  std::vector<PlacedText> texts;
  std::vector<double> rules;  // heights of the lines across the block
  PagePoint scaleBar;         // the bar's left end
  double scaleBarLength = 0;  // points: two inches
  PagePoint northArrow;       // the arrow's foot
  NorthKind north = NorthKind::kMagnetic;
  double declination = 0;  // the needle's angle from true north, degrees east
};

// The notes of the block, before they are wrapped: a line a loop (as many
// as kListedLoops, then how many more), the adjustment, the basis of
// bearings, and what became of the labels.
std::vector<std::string> titleBlockNotes(const FormatInput& input, const LabelCounts& counts);

// The title: that of --title, else the survey file's name.
std::string platTitle(const FormatInput& input);

// "1 inch = 100 feet".
std::string scaleText(double feetPerInch);

TitleBlock titleBlock(const FormatInput& input, double feetPerInch, const LabelCounts& counts,
                      const TextMeasure& measure);

}  // namespace travero
