// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/adjust/survey_loops.h"

#include "export/elevations.h"
#include "export/export_status.h"

namespace travero {

namespace {

// The rows of a rooted chain from `row` up to the first row of depth
// `depth` (which is left out), nearest first.
int climb(const ExportSurvey& survey, const StationChains& chains, int row, int depth,
          std::vector<int>& rows) {
  while (chains.depth[static_cast<size_t>(row)] > depth) {
    rows.push_back(row);
    row = survey.stations[static_cast<size_t>(row)].fromRow;
  }
  return row;
}

LoopCourse courseOf(const ExportSurvey& survey, int shot, bool reversed) {
  const ExportStation& s = survey.stations[static_cast<size_t>(shot)];
  const StationRecord& r = survey.records[static_cast<size_t>(shot)];
  const double sign = reversed ? -1 : 1;
  LoopCourse c;
  c.shot = shot;
  c.reversed = reversed;
  c.from = reversed ? shot : s.fromRow;
  c.to = reversed ? s.fromRow : shot;
  c.observed = {sign * r.deltaNorth, sign * r.deltaEast};
  c.rise = sign * shotRise(s);
  return c;
}

// Why `row`'s chain has no assigned station at its end, for `pair`.
Status unrooted(const ExportSurvey& survey, const StationChains& chains, const std::string& pair,
                int row) {
  const ExportStation& s = survey.stations[static_cast<size_t>(row)];
  const int end = chains.root(row);
  const ExportStation& at = survey.stations[static_cast<size_t>(end)];
  std::string why = "--equate " + pair + ": the FROM chain of " + s.nameText;
  if (chains.end[static_cast<size_t>(row)] == ChainEnd::kCircle) {
    why += " runs round in a circle through station " + at.nameText +
           " and reaches no assigned station";
  } else if (at.fromText.empty()) {
    why += " ends at station " + at.nameText + ", which has no FROM station";
  } else if (at.fromRow == end) {
    why += " ends at station " + at.nameText + ", shot from itself";
  } else {
    why += " ends at station " + at.nameText + ", whose FROM station " + at.fromText +
           " is not in the file";
  }
  return exportFailure(why);
}

}  // namespace

Status walkLoops(const ExportSurvey& survey, const StationChains& chains,
                 std::vector<LoopClosure>& loops) {
  loops.clear();
  for (const Equate& e : survey.equates) {
    const std::string pair = survey.stations[static_cast<size_t>(e.first)].nameText + "=" +
                             survey.stations[static_cast<size_t>(e.second)].nameText;
    for (int row : {e.first, e.second}) {
      if (!chains.rooted(row)) return unrooted(survey, chains, pair, row);
    }
    LoopClosure loop;
    loop.first = e.first;
    loop.second = e.second;
    // Each name's chain up to where they meet, or whole to its assigned
    // station when they end at two.
    std::vector<int> a;
    std::vector<int> b;
    int fromA = e.first;
    int fromB = e.second;
    loop.closed = chains.root(e.first) == chains.root(e.second);
    if (loop.closed) {
      fromA = climb(survey, chains, fromA, chains.depth[static_cast<size_t>(fromB)], a);
      fromB = climb(survey, chains, fromB, chains.depth[static_cast<size_t>(fromA)], b);
      while (fromA != fromB) {
        const int depth = chains.depth[static_cast<size_t>(fromA)] - 1;
        fromA = climb(survey, chains, fromA, depth, a);
        fromB = climb(survey, chains, fromB, depth, b);
      }
    } else {
      fromA = climb(survey, chains, fromA, 0, a);
      fromB = climb(survey, chains, fromB, 0, b);
    }
    loop.start = fromB;
    loop.end = fromA;
    // Out from the start to B, then back from A.
    for (size_t i = b.size(); i-- > 0;) loop.courses.push_back(courseOf(survey, b[i], false));
    for (int row : a) loop.courses.push_back(courseOf(survey, row, true));
    loops.push_back(std::move(loop));
  }
  return {};
}

}  // namespace travero
