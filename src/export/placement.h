// SPDX-License-Identifier: GPL-2.0-or-later
// Where the plan goes before a format writes it. The file's north and east
// are single precision (seven digits), so a survey is computed on small
// local coordinates and moved here, in double precision, so that one
// station stands where --at says; for the globe, the plan may be turned
// about the placed station (--declination) and is refused where it reaches
// farther than any survey does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/adjust/survey_closure.h"
#include "export/export_survey.h"
#include "platform/status.h"

namespace travero {

// Beyond this many feet a north or east has lost precision in the file.
inline constexpr double kLocalSize = 1e6;
// No survey reaches farther from its placed station than this many feet
// (some 190 miles); the globe's planes wrap round the earth long before
// the numbers a file can hold.
inline constexpr double kSurveyReach = 1e6;

// One line for standard error when a north or east of the file is beyond
// kLocalSize, saying what the file's seven digits keep there; else nothing.
std::optional<std::string> localSizeWarning(const ExportStations& stations);

// What --at does to the plan: the point `from` (the placed station, in
// feet) goes to `to`, and every other point keeps its offset from it,
// times `scale`: 1 where `to` is in feet, else feet to the unit of `to`
// (that of the --crs system a globe's format places the survey on).
struct PlanMove {
  PlanePoint from;
  PlanePoint to;
  double scale = 1;
};

// The point (north, east) moved.
void movePoint(const PlanMove& move, double& north, double& east);

// Every station moved, and every place that `closure` holds.
void moveStations(const PlanMove& move, ExportStations& stations);
void moveClosure(const PlanMove& move, SurveyClosure& closure);

// A turn of the plan about a point, clockwise by `degrees` (a bearing of 0
// becomes one of `degrees`).
struct PlanTurn {
  double north = 0;
  double east = 0;
  double degrees = 0;
};

// The point (north, east) turned.
void turnPoint(const PlanTurn& turn, double& north, double& east);

// Ok, or the failure naming the first station farther than kSurveyReach
// from row `placed`.
Status checkReach(const ExportStations& stations, int placed);

}  // namespace travero
