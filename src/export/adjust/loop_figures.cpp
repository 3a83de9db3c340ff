// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/adjust/loop_figures.h"

#include <cmath>
#include <numbers>

namespace travero {

// Adds up a loop's observed courses from its start, so the courses must be in place before
// measureLoop runs. The misclosure is where that walk arrives less where its end stands, and the
// distance, bearing and precision follow from it. The corner builders turn the same courses into a
// list of points, either at given places or as observed, which polygonArea then measures.
void measureLoop(const std::vector<PlanePoint>& places, const std::vector<double>* heights,
                 LoopClosure& loop) {
  const PlanePoint& start = places[static_cast<size_t>(loop.start)];
  const PlanePoint& end = places[static_cast<size_t>(loop.end)];
  PlanePoint walked = start;
  double rise = 0;
  loop.perimeter = 0;
  for (const LoopCourse& c : loop.courses) {
    walked.north += c.observed.north;
    walked.east += c.observed.east;
    rise += c.rise;
    loop.perimeter += std::hypot(c.observed.north, c.observed.east);
  }
  loop.misclosure = {walked.north - end.north, walked.east - end.east};
  loop.misclosureDistance = std::hypot(loop.misclosure.north, loop.misclosure.east);
  loop.misclosureBearing = azimuthOf(loop.misclosure);
  loop.precision = precisionOf(loop.perimeter, loop.misclosureDistance);
  if (heights != nullptr) {
    // Above 0 when the walk arrives higher than its end stands. Without heights the field stays
    // unset, which the adjustment takes to mean that the pair ties no heights.
    loop.verticalMisclosure = (*heights)[static_cast<size_t>(loop.start)] + rise -
                              (*heights)[static_cast<size_t>(loop.end)];
  }
}

Precision precisionOf(double perimeter, double misclosure) {
  // Tested first, so a loop of no length is never called exact. The ratio below then divides by at
  // least kNoMisclosure: 300 ft missing by 0.5 ft gives 600.
  if (perimeter == 0) return {PrecisionKind::kNoLength, 0};
  if (misclosure < kNoMisclosure) return {PrecisionKind::kExact, 0};
  return {PrecisionKind::kRatio, perimeter / misclosure};
}

double azimuthOf(const PlanePoint& d) {
  if (d.north == 0 && d.east == 0) return 0;
  // East goes first so that the angle runs clockwise from north: due west comes out at -90 and
  // becomes 270.
  double degrees = std::atan2(d.east, d.north) * 180 / std::numbers::pi;
  if (degrees < 0) degrees += 360;
  // A tiny negative angle plus 360 can round to 360 itself, which must read as 0.
  return degrees >= 360 ? 0 : degrees;
}

double polygonArea(const std::vector<PlanePoint>& corners) {
  if (corners.empty()) return 0;
  // Taken from the first corner, so that large coordinates cost no digits.
  const PlanePoint& o = corners.front();
  double doubled = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const PlanePoint& a = corners[i];
    const PlanePoint& b = corners[(i + 1) % corners.size()];
    // Twice the signed area of the triangle from o to this edge. A 10 ft square sums to 200 either
    // way round but for the sign, hence the halved absolute value; lobes walked in opposite
    // directions cancel.
    doubled += (a.east - o.east) * (b.north - o.north) - (b.east - o.east) * (a.north - o.north);
  }
  return std::fabs(doubled) / 2;
}

std::vector<LoopCourse> coursesFromFirst(const LoopClosure& loop) {
  // The walk goes out from the start to B unreversed, then back from A to
  // the start reversed (survey_loops.h).
  std::vector<LoopCourse> courses;
  courses.reserve(loop.courses.size());
  for (bool reversed : {true, false}) {
    for (const LoopCourse& c : loop.courses) {
      if (c.reversed == reversed) courses.push_back(c);
    }
  }
  return courses;
}

std::vector<PlanePoint> loopCorners(const LoopClosure& loop, const std::vector<PlanePoint>& places,
                                    bool fromFirst) {
  std::vector<PlanePoint> corners{places[static_cast<size_t>(fromFirst ? loop.first : loop.start)]};
  const std::vector<LoopCourse> courses = fromFirst ? coursesFromFirst(loop) : loop.courses;
  // Where the last course ends on the first corner, the repeated point adds no area.
  for (const LoopCourse& c : courses) corners.push_back(places[static_cast<size_t>(c.to)]);
  return corners;
}

std::vector<PlanePoint> observedCorners(const LoopClosure& loop,
                                        const std::vector<PlanePoint>& places) {
  std::vector<PlanePoint> corners{places[static_cast<size_t>(loop.start)]};
  for (const LoopCourse& c : loop.courses) {
    // This reference is good only until push_back, which may move the corners.
    const PlanePoint& last = corners.back();
    corners.push_back({last.north + c.observed.north, last.east + c.observed.east});
  }
  return corners;
}

}  // namespace travero
