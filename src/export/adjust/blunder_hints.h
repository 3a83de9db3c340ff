// SPDX-License-Identifier: GPL-2.0-or-later
// Blunder hints for a loop that closes worse than 1:100: the single
// readings whose change would close it best. For every course, the change
// of its tape along the course that cancels most of the misclosure, and the
// turn of its bearing that does; the best three, and whether the best is
// likely the blunder: a change of blunder size (a turn of 2 degrees or more,
// or a tape change of at least 1 % of the course and 1 ft), after which the
// loop closes better than 1:300, leaving at most half the misclosure the
// next candidate leaves. Hand-compass noise names none.
#pragma once

#include <vector>

#include "export/adjust/survey_closure.h"

namespace travero {

enum class HintKind {
  kTape,  // the course longer or shorter
  kTurn,  // the course's bearing turned
};

struct BlunderHint {
  int course = 0;  // in the loop's courses
  HintKind kind = HintKind::kTape;
  // kTape: feet of horizontal length added (less than 0: shorter); kTurn:
  // degrees turned clockwise, -180 < change <= 180.
  double change = 0;
  double left = 0;  // the misclosure left after it, feet
  Precision after;  // the loop's precision after it
};

struct LoopHints {
  std::vector<BlunderHint> best;  // at most three, the best first
  bool likely = false;            // the first is likely the blunder
};

// None for a loop that closes to 1:100 or better, or has no length.
LoopHints blunderHints(const LoopClosure& loop);

}  // namespace travero
