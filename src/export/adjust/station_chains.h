// SPDX-License-Identifier: GPL-2.0-or-later
// Where each station's FROM chain ends, and the coordinates chained again
// from the assigned stations along the stored deltas.
#pragma once

#include <vector>

#include "core/shot_deltas.h"
#include "export/adjust/survey_closure.h"
#include "export/export_survey.h"

namespace travero {

enum class ChainEnd {
  kAssigned,     // at an assigned station (StationKind::kAssigned): the row is rooted
  kFromMissing,  // at a row whose FROM is no station of the file, or itself
  kCircle,       // the FROM stations lead round in a circle
};

struct StationChains {
  // Each row's end: the assigned row it is rooted at, or the row where the
  // chain broke off (its FROM missing, or the first row met again).
  std::vector<ChainEnd> end;
  std::vector<int> endRow;
  std::vector<int> depth;  // a rooted row's shots from its assigned station

  bool rooted(int row) const { return end[static_cast<size_t>(row)] == ChainEnd::kAssigned; }
  int root(int row) const { return endRow[static_cast<size_t>(row)]; }
};

// Follows every row's FROM chain (fromRow) to where it ends.
StationChains traceChains(const ExportSurvey& survey);

// North and east of every row chained again in table order, as the
// program's recalculation does it, in single precision: an assigned
// station and a row whose FROM is missing keep the file's coordinates;
// every other row gets its FROM station's coordinates as they stand when
// the row is reached, plus its stored deltas. Each figure is the shortest
// decimal of its single-precision value (decimalValue), as the formats
// take the file's.
std::vector<PlanePoint> chainInTableOrder(const ExportSurvey& survey);
// The same along `deltas`, one a row, in place of the stored ones.
std::vector<PlanePoint> chainInTableOrder(const ExportSurvey& survey,
                                          const std::vector<ShotDeltas>& deltas);

// The horizontal length of a row's shot: the hypotenuse of its deltas.
double horizontalLength(const StationRecord& record);

}  // namespace travero
