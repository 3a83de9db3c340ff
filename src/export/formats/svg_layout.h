// SPDX-License-Identifier: GPL-2.0-or-later
// The sizes of the SVG plan's marks, strokes and labels, and which labels
// it shows. They follow the shots, not the survey's extents, so that a
// large survey gets marks as small as its legs: from the median shot, no
// larger than a small survey's picture has them (a hundredth of the
// extents makes the unit), and never so thin that the picture's pixels
// lose them where the shots leave room. The picture is 1000 pixels on its longer side, more (up to
// 4096) where the median shot would be shorter than 20 of them.
#pragma once

#include <string>
#include <vector>

#include "export/export_survey.h"
#include "export/formats/plan_extents.h"

namespace travero {

struct SvgSizes {
  double pixelsPerFoot = 1;
  double markRadius = 1;  // feet, as everything below
  double shotStroke = 1;
  double fontSize = 1;
  double labelOffset = 1;  // right of and above the mark
  double labelHalo = 1;    // the white stroke under a label
};

// The median plan length of the shots, or 0 when there is none.
double medianShotLength(const ExportStations& stations);

SvgSizes svgSizes(const ExportStations& stations, const PlanExtents& extents);

// How far a label of `name` reaches right of its station, at most: its
// offset and 0.6 of the font size a character.
double labelReach(const std::string& name, const SvgSizes& sizes);

// For each station, whether its label is drawn: in table order, a label
// is left out where it would cover a station's mark or a label already
// placed.
std::vector<bool> labelsShown(const ExportStations& stations, const SvgSizes& sizes);

}  // namespace travero
