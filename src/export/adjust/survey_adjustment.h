// SPDX-License-Identifier: GPL-2.0-or-later
// Closing the loops that the --equate pairs make, and adjusting the survey
// by the rule --adjust names, before any format writes: every format then
// carries the adjusted coordinates.
//
//   compass  weighted least squares over every pair at once, north and east
//            apart, each shot weighted by the inverse of its horizontal
//            length, the assigned stations fixed: for one loop or one
//            traverse between known points, the compass (Bowditch) rule
//   transit  one pair: north corrections in proportion to each course's
//            |dN|, east ones to its |dE|
//   program  one pair: the C command's own spread, over every row in table
//            order, so that the figures are those the program would save
//
// With compass and transit a shot off the loops moves with its FROM station
// and a shot of no horizontal length takes no correction. Heights are
// adjusted by the compass rule (for all three) where the file has
// inclinations: a closed loop always, a traverse when --elevation gives
// both of its known points.
#pragma once

#include <vector>

#include "export/adjust/survey_closure.h"
#include "export/elevations.h"
#include "export/export_survey.h"
#include "platform/status.h"

namespace travero {

struct ClosureRequest {
  Adjustment adjustment = Adjustment::kNone;
  // The loops' figures and described courses are wanted (the report): with
  // kNone the courses are then described by the compass rule.
  bool describe = false;
  std::vector<GivenElevation> elevations;  // those --elevation gives
};

// Fills `closure` for `survey`, whose elevations are derived already, and
// moves the stations to the adjusted coordinates unless the adjustment is
// kNone. Nothing is done when neither an adjustment nor a description is
// asked for. A pair whose chain ends at no assigned station, or a loop the
// rule cannot adjust, is the failure, in one line; the survey is then
// unchanged.
Status closeSurvey(const ClosureRequest& request, ExportSurvey& survey, SurveyClosure& closure);

}  // namespace travero
