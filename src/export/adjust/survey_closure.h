// SPDX-License-Identifier: GPL-2.0-or-later
// What the loops of a survey close to, as the closure report and the plat
// read it: the loops that the --equate pairs close, each with its courses
// in walking order, its perimeter, misclosure, precision and area, and the
// coordinates before and after the adjustment that --adjust names.
//
// A loop is a pair A=B of one point. When the FROM chains of A and B end at
// the same assigned station, the shots between them are a closed loop; when
// they end at two, the pair is a traverse between known points (B shot onto
// the known point A), which misses A but encloses nothing. What is observed
// is each shot's stored deltas; lengths are feet, bearings degrees
// clockwise from north (0 <= b < 360).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace travero {

enum class Adjustment {
  kNone,     // the file's coordinates, as they stand
  kCompass,  // weighted least squares, weights 1/length: the compass rule
  kTransit,  // one loop: corrections in proportion to |dN| and |dE|
  kProgram,  // one loop: the program's own C command, every row
};

// "none", "compass", "transit", "program": as --adjust names them.
std::string_view adjustmentName(Adjustment adjustment);
// The adjustment `name` names, or none.
std::optional<Adjustment> adjustmentNamed(std::string_view name);

// A point or a displacement in the plan, feet.
struct PlanePoint {
  double north = 0;
  double east = 0;
};

// One course of a loop as it is walked from the loop's start.
struct LoopCourse {
  int from = 0;  // rows of the survey, in walking order
  int to = 0;
  int shot = 0;           // the row whose shot it is: `to`, or `from` when reversed
  bool reversed = false;  // walked from the shot's TO to its FROM
  PlanePoint observed;    // as walked, from the stored deltas
  double rise = 0;        // as walked, feet
  // As described (SurveyClosure::describedBy): from the adjusted
  // coordinates of its two ends.
  double bearing = 0;
  double distance = 0;
};

enum class PrecisionKind {
  kRatio,     // 1:floor(ratio)
  kExact,     // no misclosure at all
  kNoLength,  // a perimeter of 0: there is no ratio to give
};

struct Precision {
  PrecisionKind kind = PrecisionKind::kNoLength;
  double ratio = 0;  // perimeter / misclosure, for kRatio
};

struct LoopClosure {
  int first = 0;  // the rows of A and B in --equate A=B
  int second = 0;
  bool closed = true;  // false: a traverse between known points
  int start = 0;       // the row where the walk begins
  int end = 0;         // where it ends: start again, or the known point A's station
  std::vector<LoopCourse> courses;
  double perimeter = 0;   // horizontal, observed
  PlanePoint misclosure;  // where B's position falls from A's
  double misclosureDistance = 0;
  double misclosureBearing = 0;
  std::optional<double> verticalMisclosure;  // where the file has inclinations
  Precision precision;
  // Closed loops only: square feet of the adjusted polygon (of the observed
  // one with --adjust none), and of the described courses' polygon. Where
  // the loop is left open (leftOpen), each polygon is walked from A to B
  // (coursesFromFirst, loop_figures.h) and closed from B back to A.
  std::optional<double> area;
  std::optional<double> describedArea;
  // Where B stands from A after the adjustment that the courses are
  // described by, when that leaves them kNoMisclosure or more apart: the
  // program's C spread, over every row in table order, may not close the
  // loop. Empty where the rule closes it, or nothing is described.
  std::optional<PlanePoint> leftOpen;
};

// Which way bearings are reckoned.
struct BearingBasis {
  // Both of the declination the shots were reduced with (survey.reduction),
  // which a change saved without a recalculation makes differ from the
  // file's own.
  bool trueNorth = false;  // that declination is not 0
  float declination = 0;   // the program's sign: subtracted from each reading
};

struct SurveyClosure {
  Adjustment adjustment = Adjustment::kNone;
  // The adjustment the courses' bearings and distances follow: that of
  // --adjust, or the compass rule when it is none. Empty when those cannot
  // be worked out: notDescribed then says why.
  std::optional<Adjustment> describedBy;
  std::string notDescribed;
  std::vector<LoopClosure> loops;
  BearingBasis basis;
  bool heightsObserved = false;  // the file has inclinations
  // Every row, in table order: chained again from the assigned stations
  // along the stored deltas, and the elevations derived for them.
  std::vector<PlanePoint> chained;
  std::vector<double> chainedElevations;
  // Every row after the adjustment (equal to the above with kNone).
  std::vector<PlanePoint> adjusted;
  std::vector<double> adjustedElevations;
};

// "magnetic, as observed", or "true, with a declination of 10°30' E", and
// " on DATE" when a date is given.
std::string bearingBasisText(const BearingBasis& basis, const std::string& date);

}  // namespace travero
