#include "export/adjust/survey_loops.h"

#include <algorithm>

#include "export/elevations.h"
#include "export/export_status.h"

namespace travero {

namespace {

// The rows of a rooted chain from its assigned station down to `row`.
std::vector<int> chainDownTo(const ExportSurvey& survey, const StationChains& chains, int row) {
  std::vector<int> rows{row};
  while (row != chains.root(row)) {
    row = survey.stations[static_cast<size_t>(row)].fromRow;
    rows.push_back(row);
  }
  std::reverse(rows.begin(), rows.end());
  return rows;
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
    const std::vector<int> a = chainDownTo(survey, chains, e.first);
    const std::vector<int> b = chainDownTo(survey, chains, e.second);
    loop.closed = a.front() == b.front();
    // A closed loop leaves the chains where they part; a traverse walks
    // them whole, from one known point to the other.
    size_t shared = 1;
    if (loop.closed) {
      while (shared < a.size() && shared < b.size() && a[shared] == b[shared]) ++shared;
    }
    loop.start = b[shared - 1];
    loop.end = a[shared - 1];
    for (size_t i = shared; i < b.size(); ++i)
      loop.courses.push_back(courseOf(survey, b[i], false));
    for (size_t i = a.size(); i-- > shared;) loop.courses.push_back(courseOf(survey, a[i], true));
    loops.push_back(std::move(loop));
  }
  return {};
}

}  // namespace travero
