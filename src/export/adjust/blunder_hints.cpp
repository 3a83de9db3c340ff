// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/adjust/blunder_hints.h"

#include <algorithm>
#include <cmath>

#include "export/adjust/loop_figures.h"

namespace travero {

namespace {

constexpr double kHintsBelow = 100;   // closures worse than 1:100 get hints
constexpr double kLikelyAbove = 300;  // a likely blunder closes the loop better than 1:300
constexpr double kBlunderTurn = 2;    // degrees
constexpr double kBlunderTapeShare = 0.01;
constexpr double kBlunderTape = 1;  // feet
constexpr size_t kListed = 3;

bool closesBetterThan(const Precision& p, double n) {
  return p.kind == PrecisionKind::kExact || (p.kind == PrecisionKind::kRatio && p.ratio > n);
}

bool blunderSized(const BlunderHint& h, double length) {
  if (h.kind == HintKind::kTurn) return std::fabs(h.change) >= kBlunderTurn;
  return std::fabs(h.change) >= kBlunderTapeShare * length && std::fabs(h.change) >= kBlunderTape;
}

}  // namespace

LoopHints blunderHints(const LoopClosure& loop) {
  LoopHints hints;
  if (loop.precision.kind != PrecisionKind::kRatio || loop.precision.ratio >= kHintsBelow) {
    return hints;
  }
  const PlanePoint& m = loop.misclosure;
  std::vector<BlunderHint> candidates;
  for (size_t i = 0; i < loop.courses.size(); ++i) {
    const PlanePoint& d = loop.courses[i].observed;
    const double length = std::hypot(d.north, d.east);
    if (length == 0) continue;
    const int course = static_cast<int>(i);
    // Along the course: the misclosure less its part along the course,
    // the course no shorter than nothing.
    const double along = std::max(-(m.north * d.north + m.east * d.east) / length, -length);
    const double leftNorth = m.north + along * d.north / length;
    const double leftEast = m.east + along * d.east / length;
    const double tapeLeft = std::hypot(leftNorth, leftEast);
    candidates.push_back(
        {course, HintKind::kTape, along, tapeLeft, precisionOf(loop.perimeter + along, tapeLeft)});
    // Turned: the course's end put on the line from its start to where the
    // loop's end must fall, which leaves the difference of the lengths.
    const PlanePoint wanted{d.north - m.north, d.east - m.east};
    const double reach = std::hypot(wanted.north, wanted.east);
    if (reach == 0) continue;
    double turn = azimuthOf(wanted) - azimuthOf(d);
    if (turn <= -180) turn += 360;
    if (turn > 180) turn -= 360;
    const double turnLeft = std::fabs(reach - length);
    candidates.push_back(
        {course, HintKind::kTurn, turn, turnLeft, precisionOf(loop.perimeter, turnLeft)});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const BlunderHint& a, const BlunderHint& b) { return a.left < b.left; });
  if (candidates.empty()) return hints;
  const BlunderHint& first = candidates.front();
  const double length = std::hypot(loop.courses[static_cast<size_t>(first.course)].observed.north,
                                   loop.courses[static_cast<size_t>(first.course)].observed.east);
  hints.likely = blunderSized(first, length) && closesBetterThan(first.after, kLikelyAbove) &&
                 (candidates.size() < 2 || first.left <= candidates[1].left / 2);
  candidates.resize(std::min(candidates.size(), kListed));
  hints.best = std::move(candidates);
  return hints;
}

}  // namespace travero
