// SPDX-License-Identifier: GPL-2.0-or-later
// The loops that --equate pairs close, walked along the FROM chains of
// their two names (survey_closure.h says what a loop is).
#pragma once

#include <vector>

#include "export/adjust/station_chains.h"
#include "export/adjust/survey_closure.h"
#include "export/export_survey.h"
#include "platform/status.h"

namespace travero {

// One LoopClosure a pair, in the order given, with its walk: a closed loop
// from the station where the chains of A and B meet, out to B and back from
// A; a traverse from the assigned station of B's chain out to B and back
// from A to the assigned station of A's. Each course has its observed deltas
// and rise as walked; the figures are left 0 (loop_figures.h). A name whose
// chain ends at no assigned station is the failure, in one line.
Status walkLoops(const ExportSurvey& survey, const StationChains& chains,
                 std::vector<LoopClosure>& loops);

}  // namespace travero
