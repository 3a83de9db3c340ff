// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/reading_bounds.h"

#include <string>

#include "export/export_status.h"
#include "export/text/number_format.h"

namespace travero {

namespace {

// What is impossible about a station's readings, with the bounds it
// breaks; "" when nothing is.
std::string impossibleReading(const ExportStation& s) {
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too; 0 and
  // 360 themselves pass. The checks return at the first broken bound, so a station with a bad
  // compass and a bad tape is described by its compass alone.
  if (!(s.compass >= 0 && s.compass <= 360)) {
    return "a compass of " + shortestText(s.compass) +
           " degrees is no reading a survey can have (a bearing runs 0 to 360)";
  }
  if (!(s.clino >= -90 && s.clino <= 90)) {
    return "an inclination of " + shortestText(s.clino) +
           " degrees is no reading a survey can have (an inclination runs -90 to 90)";
  }
  if (!(s.tape >= 0 && s.tape <= kLongestTape)) {
    return "a tape of " + shortestText(s.tape) +
           " feet is no reading a survey can have (a tape runs 0 to " +
           plainFloatText(kLongestTape) + " feet)";
  }
  return "";
}

}  // namespace

Status checkReadings(const ExportStations& stations) {
  std::string first;
  size_t others = 0;
  // Stations of every kind are checked, with no test of whether one has a leg.
  for (size_t i = 0; i < stations.size(); ++i) {
    std::string what = impossibleReading(stations[i]);
    if (what.empty()) continue;
    // An empty text means none found yet; once set it begins with "station ", so later finds are
    // only counted.
    if (first.empty()) {
      first =
          "station " + stations[i].nameText + " (record " + std::to_string(i + 1) + "): " + what;
    } else {
      ++others;
    }
  }
  if (first.empty()) return {};
  // With three such stations, others is 2 and the message ends "; 2 other stations have one too".
  if (others > 0) {
    first += "; " + std::to_string(others) +
             (others == 1 ? " other station has one too" : " other stations have one too");
  }
  return exportFailure(first);
}

}  // namespace travero
