// SPDX-License-Identifier: GPL-2.0-or-later
// The figures of a walked loop (survey_loops.h): its perimeter, where it
// misses, its precision, and the area of a polygon.
#pragma once

#include <vector>

#include "export/adjust/survey_closure.h"

namespace travero {

// Sets the loop's perimeter, misclosure (distance and bearing), precision
// and, when `heights` is given, its vertical misclosure. `places` and
// `heights` hold every row's position and elevation; only those of the
// walk's start and end (assigned stations for a traverse) are read.
void measureLoop(const std::vector<PlanePoint>& places, const std::vector<double>* heights,
                 LoopClosure& loop);

// A misclosure below the hundredth of a foot that the report shows is none:
// the single precision of the file's figures alone leaves ten thousandths.
inline constexpr double kNoMisclosure = 0.005;

// 1:N for a perimeter and a misclosure; exact below kNoMisclosure.
Precision precisionOf(double perimeter, double misclosure);

// The azimuth of a displacement, degrees clockwise from north, 0 <= a < 360
// (0 for no displacement).
double azimuthOf(const PlanePoint& d);

// The area of the polygon through `corners`, closed from the last back to
// the first, square feet.
double polygonArea(const std::vector<PlanePoint>& corners);

// The courses of a loop walked from A (its first name) to B instead of from
// its start: those from A back to the start first, then those out to B.
// The same as loop.courses where A is the start.
std::vector<LoopCourse> coursesFromFirst(const LoopClosure& loop);

// The corners of a loop's walk: its start and the end of every course, at
// `places` (each row's position); with `fromFirst`, A and the ends of the
// courses walked from A to B. Closed from the last to the first, the
// polygon takes in a misclosure that is left.
std::vector<PlanePoint> loopCorners(const LoopClosure& loop, const std::vector<PlanePoint>& places,
                                    bool fromFirst);

// The same corners as observed: from the start's place in `places`, along
// the courses as walked.
std::vector<PlanePoint> observedCorners(const LoopClosure& loop,
                                        const std::vector<PlanePoint>& places);

}  // namespace travero
