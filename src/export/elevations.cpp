// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/elevations.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace travero {

// Turns slope measurements into heights in a single pass down the table. shotRise gives one leg's
// rise: a tape of 100 at a clino of 30 degrees rises 50, at -30 it falls 50. deriveElevations adds
// that rise to the FROM row's height, read from working arrays that start with the given
// elevations and are overwritten row by row, so the result depends on table order.
double shotRise(const ExportStation& station) {
  return static_cast<double>(station.leg.tape) *
         std::sin(static_cast<double>(station.leg.clino) * std::numbers::pi / 180);
}

std::vector<std::string> deriveElevations(ExportStations& stations,
                                          const std::vector<GivenElevation>& givenElevations) {
  std::vector<std::string> warnings;
  // What is known of each row before the pass: the assigned stations.
  std::vector<float> known(stations.size(), 0.0f);
  // Kept apart from the heights because 0 is also a real elevation: this flag tells a given 0 from
  // the default.
  std::vector<bool> given(stations.size(), false);
  for (const GivenElevation& g : givenElevations) {
    // `row` must be an index into `stations`. When a row is given twice, the later entry wins.
    known[static_cast<size_t>(g.row)] = g.feet;
    given[static_cast<size_t>(g.row)] = true;
  }
  for (size_t i = 0; i < stations.size(); ++i) {
    ExportStation& s = stations[i];
    if (s.kind == StationKind::kAssigned) {
      s.elevation = known[i];
      s.elevationKnown = given[i];
      continue;
    }
    float base = 0;
    // Made only for a warning: most stations have none.
    auto station = [&s, i] {
      return "station " + s.nameText + " (record " + std::to_string(i + 1) + ")";
    };
    if (s.kind == StationKind::kFromMissing) {
      warnings.push_back(station() +
                         (s.fromText.empty() ? ": it has no FROM station"
                          : s.fromRow == static_cast<int>(i)
                              ? ": its FROM station is itself"
                              : ": its FROM station " + s.fromText + " is not in the file") +
                         ", so its elevation is reckoned from 0");
      s.elevationKnown = false;
    } else {
      base = known[static_cast<size_t>(s.fromRow)];
      s.elevationKnown = given[static_cast<size_t>(s.fromRow)];
      if (static_cast<size_t>(s.fromRow) > i) {
        warnings.push_back(station() + ": its FROM station " + s.fromText +
                           " stands later, in record " + std::to_string(s.fromRow + 1) +
                           ", so its elevation is reckoned from that station's as known here");
      }
    }
    const double rise = shotRise(s);
    // Kept within single precision, as the file's numbers are.
    s.elevation =
        static_cast<float>(std::clamp(static_cast<double>(base) + rise,
                                      -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
    // Written back so that rows below can build on it: with a base of 120 and a rise of 50, a shot
    // from this row starts at 170.
    known[i] = s.elevation;
    given[i] = s.elevationKnown;
  }
  return warnings;
}

}  // namespace travero
