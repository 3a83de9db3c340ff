// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/placement.h"

#include <cmath>
#include <numbers>

#include "export/export_status.h"
#include "export/text/number_format.h"

namespace travero {

std::optional<std::string> localSizeWarning(const ExportStations& stations) {
  double largest = 0;
  for (const ExportStation& s : stations) {
    largest = std::max({largest, std::fabs(s.north), std::fabs(s.east)});
  }
  // A reach of exactly kLocalSize gives no warning.
  if (!(largest > kLocalSize)) return std::nullopt;
  // Seven significant digits: the last one's place at that size, and half
  // of it the most that a figure rounded there is off.
  const double step = std::pow(10.0, std::floor(std::log10(largest)) - 6);
  std::string text = "north and east reach " + fixedText(largest, 0) +
                     " feet, where the file's seven digits keep them only to the nearest ";
  // For 2,500,000 feet the logarithm's floor is 6, so the step is exactly 1 and takes the worded
  // form; for 25,000,000 it is 7, giving a step of 10 feet and an error of up to 5.
  text += step == 1 ? "foot, each up to half a foot off"
                    : plainText(step) + " feet, each up to " + plainText(step / 2) + " feet off";
  text += ": compute the survey on small local coordinates and place it with --at NAME=N,E";
  return text;
}

// With `from` at north 100, `to` at 5000 and a scale of 0.3048, a point at north 110 goes to
// 5003.048.
void movePoint(const PlanMove& move, double& north, double& east) {
  north = move.to.north + (north - move.from.north) * move.scale;
  east = move.to.east + (east - move.from.east) * move.scale;
}

void moveStations(const PlanMove& move, ExportStations& stations) {
  for (ExportStation& s : stations) movePoint(move, s.north, s.east);
}

// Both lists take the same move, so the gap between a chained and an adjusted place changes only
// by the scale.
void moveClosure(const PlanMove& move, SurveyClosure& closure) {
  for (std::vector<PlanePoint>* places : {&closure.chained, &closure.adjusted}) {
    for (PlanePoint& p : *places) movePoint(move, p.north, p.east);
  }
}

void turnPoint(const PlanTurn& turn, double& north, double& east) {
  const double radians = turn.degrees * std::numbers::pi / 180;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  // Both offsets are taken before north is overwritten, since each result needs both. Turned 90
  // degrees, a point 10 north of the centre ends 10 east of it.
  const double dn = north - turn.north;
  const double de = east - turn.east;
  north = turn.north + dn * c - de * s;
  east = turn.east + de * c + dn * s;
}

// `placed` must be a row of the table, and the stations still in feet: a move with another scale
// would change the distances compared.
Status checkReach(const ExportStations& stations, int placed) {
  const ExportStation& from = stations[static_cast<size_t>(placed)];
  for (const ExportStation& s : stations) {
    const double distance = std::hypot(s.north - from.north, s.east - from.east);
    // Written as a negation so that a distance that is not a number is refused too; exactly
    // kSurveyReach passes.
    if (!(distance <= kSurveyReach)) {
      return exportFailure("station " + s.nameText + " lies " + fixedText(distance, 0) +
                           " feet from station " + from.nameText +
                           ", farther than a survey reaches (" + fixedText(kSurveyReach, 0) +
                           " feet), so it is not placed on the globe");
    }
  }
  return {};
}

}  // namespace travero
