// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/adjust/station_chains.h"

#include <cmath>

#include "export/text/number_format.h"

namespace travero {

// Follows FROM rows up to where each chain ends, and sums deltas back down the table into
// coordinates. Tracing visits each row once, since a later walk stops at the first row already
// traced. Both parts index records and stations by the same row, and fromRow must be a valid row
// for each shot.
StationChains traceChains(const ExportSurvey& survey) {
  const size_t count = survey.records.size();
  StationChains chains;
  chains.end.assign(count, ChainEnd::kAssigned);
  chains.endRow.assign(count, -1);
  chains.depth.assign(count, 0);
  // 0: not traced yet, 1: on the walk being traced, 2: traced.
  std::vector<char> state(count, 0);
  std::vector<int> walk;
  for (size_t first = 0; first < count; ++first) {
    if (state[first] == 2) continue;
    walk.clear();
    int row = static_cast<int>(first);
    ChainEnd end = ChainEnd::kAssigned;
    int endRow = -1;
    int depth = 0;  // of the row the walk stopped at
    // Up the FROM stations until one whose end is known, or which ends it.
    for (;;) {
      const size_t at = static_cast<size_t>(row);
      if (state[at] == 2) {
        end = chains.end[at];
        endRow = chains.endRow[at];
        // The walk's last row is one shot beyond this traced one: if that has depth 3, the last
        // row gets 4.
        depth = chains.depth[at] + 1;
        break;
      }
      // The walk has met itself. Rows that only lead into the circle get the same end as those on
      // it.
      if (state[at] == 1) {
        end = ChainEnd::kCircle;
        endRow = row;
        break;
      }
      state[at] = 1;
      walk.push_back(row);
      const ExportStation& s = survey.stations[at];
      // fromRow is followed for shots alone; any other row ends its own chain, at depth 0.
      if (s.kind != StationKind::kShot) {
        end = s.kind == StationKind::kAssigned ? ChainEnd::kAssigned : ChainEnd::kFromMissing;
        endRow = row;
        break;
      }
      row = s.fromRow;
    }
    // The walk runs down from `first`: its last row is nearest the end.
    for (size_t k = walk.size(); k-- > 0;) {
      const size_t r = static_cast<size_t>(walk[k]);
      state[r] = 2;
      chains.end[r] = end;
      chains.endRow[r] = endRow;
      // For a walk 7, 5, 2 that stops at assigned row 2, the depths are 0 for 2, 1 for 5 and 2 for
      // 7.
      chains.depth[r] = depth++;
    }
  }
  return chains;
}

std::vector<PlanePoint> chainInTableOrder(const ExportSurvey& survey) {
  std::vector<ShotDeltas> stored;
  stored.reserve(survey.stations.size());
  for (const ExportStation& s : survey.stations) stored.push_back({s.deltaNorth, s.deltaEast});
  return chainInTableOrder(survey, stored);
}

std::vector<PlanePoint> chainInTableOrder(const ExportSurvey& survey,
                                          const std::vector<ShotDeltas>& deltas) {
  const size_t count = survey.records.size();
  // Kept as float so that each sum rounds as it goes; summing in double and rounding once at the
  // end could give other last digits.
  std::vector<float> north(count);
  std::vector<float> east(count);
  for (size_t i = 0; i < count; ++i) {
    north[i] = survey.records[i].north;
    east[i] = survey.records[i].east;
  }
  for (size_t i = 0; i < count; ++i) {
    const ExportStation& s = survey.stations[i];
    if (s.kind != StationKind::kShot) continue;
    // Updated in place, so row order matters: if row 3 is shot from row 5, it builds on row 5's
    // file coordinates, and row 5's own later change does not reach it.
    north[i] = north[static_cast<size_t>(s.fromRow)] + deltas[i].north;
    east[i] = east[static_cast<size_t>(s.fromRow)] + deltas[i].east;
  }
  std::vector<PlanePoint> chained(count);
  for (size_t i = 0; i < count; ++i) chained[i] = {decimalValue(north[i]), decimalValue(east[i])};
  return chained;
}

// Never negative. The network weights an elastic shot by 1 over this length, and makes a shot of
// length 0 rigid.
double horizontalLength(const StationRecord& record) {
  return std::hypot(static_cast<double>(record.deltaNorth), static_cast<double>(record.deltaEast));
}

}  // namespace travero
