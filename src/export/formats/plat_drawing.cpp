// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "export/formats/plat_labels.h"
#include "export/text/bearing_text.h"
#include "export/text/number_format.h"

namespace travero {

namespace {

constexpr double kNameGap = 1.5;   // from a mark's edge to its name
constexpr double kLabelGap = 1.5;  // from a line's edge to its label
constexpr double kTextPad = 0.8;   // the least room between two texts, each side
constexpr double kCellSize = 12;   // of the index's grid, points
constexpr double kDegree = std::numbers::pi / 180;
// A shot this long on the page, points, or longer takes the full weights.
constexpr double kFullWeightLength = 40;
constexpr double kFinestWeight = 0.15;

// Where a name may stand from its mark, page angles (clockwise from east):
// the corners first, north-east foremost, then the sides.
constexpr std::array<double, 8> kNameDirections = {
    -45 * kDegree, -135 * kDegree, 45 * kDegree, 135 * kDegree, 0,
    180 * kDegree, -90 * kDegree,  90 * kDegree};

double textHeight(double size) {
  return (kAscent + kDescent) * size;
}

// The box of a text centred at `centre`.
LabelBox boxAt(PagePoint centre, double angle, double width, double size) {
  return {centre, width / 2, textHeight(size) / 2, angle};
}

// A text's box with the room it keeps from others.
LabelBox padded(LabelBox box) {
  box.halfWidth += kTextPad;
  box.halfHeight += kTextPad / 2;
  return box;
}

// The left end of the baseline that sets a text of `size` in `box`.
PagePoint originOf(const LabelBox& box, double size) {
  const double c = std::cos(box.angle);
  const double s = std::sin(box.angle);
  // Back along the baseline by half the width, and down (square to it)
  // from the box's middle to the baseline.
  const double down = (kAscent - kDescent) / 2 * size;
  return {box.centre.x - c * box.halfWidth - s * down, box.centre.y - s * box.halfWidth + c * down};
}

// The smallest angle between two directions, radians.
double angleBetween(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 2 * std::numbers::pi);
  return d > std::numbers::pi ? 2 * std::numbers::pi - d : d;
}

bool insidePolygon(PagePoint p, const std::vector<PagePoint>& polygon) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const PagePoint& a = polygon[i];
    const PagePoint& b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

// The centre of a polygon's area; its first corner when it has none.
PagePoint areaCentre(const std::vector<PagePoint>& polygon) {
  const PagePoint& o = polygon.front();
  double doubled = 0;
  double x = 0;
  double y = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const PagePoint a{polygon[i].x - o.x, polygon[i].y - o.y};
    const PagePoint& next = polygon[(i + 1) % polygon.size()];
    const PagePoint b{next.x - o.x, next.y - o.y};
    const double cross = a.x * b.y - b.x * a.y;
    doubled += cross;
    x += (a.x + b.x) * cross;
    y += (a.y + b.y) * cross;
  }
  if (doubled == 0) return o;
  return {o.x + x / (3 * doubled), o.y + y / (3 * doubled)};
}

// Places the plat's texts in turn, each where it overlaps nothing before
// it and stays on the sheet, clear of the title block.
class Placer {
 public:
  Placer(const SheetLayout& sheet, const TextMeasure& measure, PlatDrawing& drawing)
      : sheet_(sheet),
        measure_(measure),
        drawing_(drawing),
        index_({0, 0, sheet.width, sheet.height}, kCellSize) {}

  void addMark(PagePoint at) {
    const double r = drawing_.markRadius + 0.5;
    index_.add({at, r, r, 0});
  }

  bool fits(const LabelBox& box) const {
    return within(box, sheet_.border) && !meets(box, sheet_.titleBlock) &&
           !index_.collides(padded(box));
  }

  void set(const std::string& text, const LabelBox& box, double size, bool bold) {
    index_.add(padded(box));
    drawing_.texts.push_back({text, originOf(box, size), box.angle, size, bold});
  }

  // A station's name beside its mark, where it fits, as far from the
  // station's own lines as it can be; false when it fits nowhere.
  bool name(const std::string& text, PagePoint at, const std::vector<double>& lines) {
    const double width = measure_.width(text, kNameSize, false);
    const double height = textHeight(kNameSize);
    LabelBox best;
    bool bestFits = false;
    double bestClearance = -1;
    for (double direction : kNameDirections) {
      const double c = std::cos(direction);
      const double s = std::sin(direction);
      const double reach = drawing_.markRadius + kNameGap;
      // The box's near corner (or the middle of its near side) the reach
      // off the mark each way, clear of the mark's square.
      const double sideX = c > 0.3 ? 1 : c < -0.3 ? -1 : 0;
      const double sideY = s > 0.3 ? 1 : s < -0.3 ? -1 : 0;
      const LabelBox box =
          boxAt({at.x + sideX * (reach + width / 2), at.y + sideY * (reach + height / 2)}, 0, width,
                kNameSize);
      double clearance = std::numbers::pi;
      for (double line : lines) clearance = std::min(clearance, angleBetween(direction, line));
      if (fits(box) && clearance > bestClearance + 1e-9) {
        best = box;
        bestFits = true;
        bestClearance = clearance;
      }
    }
    if (bestFits) set(text, best, kNameSize, false);
    return bestFits;
  }

  // A label along the line from `a` to `b`, on the side `outward` (+1
  // above the text's baseline, -1 below) or else the other; false when
  // neither has room.
  bool along(const std::string& text, PagePoint a, PagePoint b, int outward, double lineWidth) {
    const double angle = uprightAngle(a, b);
    const double width = measure_.width(text, kCourseSize, false);
    const PagePoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const PagePoint up{std::sin(angle), -std::cos(angle)};
    const double off = lineWidth / 2 + kLabelGap + textHeight(kCourseSize) / 2;
    for (int side : {outward, -outward}) {
      const LabelBox box = boxAt({middle.x + up.x * side * off, middle.y + up.y * side * off},
                                 angle, width, kCourseSize);
      if (fits(box)) {
        set(text, box, kCourseSize, false);
        return true;
      }
    }
    return false;
  }

  // A text centred at `centre`, unturned, when it has room.
  void centred(const std::string& text, PagePoint centre, double size, bool bold) {
    const LabelBox box = boxAt(centre, 0, measure_.width(text, size, bold), size);
    if (fits(box)) set(text, box, size, bold);
  }

 private:
  const SheetLayout& sheet_;
  const TextMeasure& measure_;
  PlatDrawing& drawing_;
  LabelIndex index_;
};

PagePoint placeOf(const SheetLayout& sheet, const ExportStation& s) {
  return sheet.place(s.north, s.east);
}

// Which side of its courses a loop's inside lies, found once for the loop:
// a closed loop's by the turn of its polygon, a traverse's by the middle
// of its stations.
class LoopInside {
 public:
  LoopInside(const std::vector<PagePoint>& corners, bool closed) : closed_(closed) {
    for (size_t i = 0; i < corners.size(); ++i) {
      const PagePoint& p = corners[i];
      const PagePoint& q = corners[(i + 1) % corners.size()];
      turn_ += p.x * q.y - q.x * p.y;  // above 0: clockwise on the page
      centre_.x += p.x / static_cast<double>(corners.size());
      centre_.y += p.y / static_cast<double>(corners.size());
    }
  }

  // The side of the course from `a` to `b` away from the inside: +1 the
  // side above an upright label, -1 below.
  int outward(PagePoint a, PagePoint b) const {
    const double angle = uprightAngle(a, b);
    const PagePoint up{std::sin(angle), -std::cos(angle)};
    PagePoint inward{centre_.x - (a.x + b.x) / 2, centre_.y - (a.y + b.y) / 2};
    if (closed_ && turn_ != 0) {
      // Clockwise, the inside is on the right of the way walked.
      const double sign = turn_ > 0 ? 1 : -1;
      inward = {-(b.y - a.y) * sign, (b.x - a.x) * sign};
    }
    return up.x * inward.x + up.y * inward.y > 0 ? -1 : 1;
  }

 private:
  bool closed_;
  double turn_ = 0;
  PagePoint centre_;
};

// The factor of the weights: the full ones where the middle shot (by its
// length on the page) is kFullWeightLength or longer, finer for shorter.
double weightFor(const std::vector<PlatLine>& lines) {
  std::vector<double> lengths;
  lengths.reserve(lines.size());
  for (const PlatLine& l : lines) {
    lengths.push_back(std::hypot(l.to.x - l.from.x, l.to.y - l.from.y));
  }
  if (lengths.empty()) return 1;
  auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
  std::nth_element(lengths.begin(), middle, lengths.end());
  return std::clamp(*middle / kFullWeightLength, kFinestWeight, 1.0);
}

}  // namespace

std::string courseLabel(double bearing, double distance) {
  return quadrantBearing(bearing) + "  " + fixedText(distance, 2) + "'";
}

std::optional<double> platArea(const SurveyClosure& closure, const LoopClosure& loop) {
  return closure.describedBy ? loop.describedArea : loop.area;
}

PlatDrawing drawPlat(const FormatInput& input, const SheetLayout& sheet,
                     const TextMeasure& measure) {
  const ExportSurvey& survey = input.survey;
  const SurveyClosure& closure = input.closure;
  const size_t rows = survey.stations.size();
  PlatDrawing drawing;

  std::vector<bool> onLoop(rows, false);
  for (const LoopClosure& loop : closure.loops) {
    for (const LoopCourse& c : loop.courses) onLoop[static_cast<size_t>(c.shot)] = true;
  }
  std::vector<PagePoint> places(rows);
  for (size_t i = 0; i < rows; ++i) places[i] = placeOf(sheet, survey.stations[i]);
  // The directions of each station's lines, for its name to keep clear of.
  std::vector<std::vector<double>> directions(rows);
  for (size_t i = 0; i < rows; ++i) {
    const ExportStation& s = survey.stations[i];
    if (s.kind != StationKind::kShot) continue;
    const auto from = static_cast<size_t>(s.fromRow);
    drawing.lines.push_back({places[from], places[i], onLoop[i]});
    const double dx = places[i].x - places[from].x;
    const double dy = places[i].y - places[from].y;
    if (dx == 0 && dy == 0) continue;
    directions[from].push_back(std::atan2(dy, dx));
    directions[i].push_back(std::atan2(-dy, -dx));
  }

  const double weight = weightFor(drawing.lines);
  drawing.markRadius = kMarkRadius * weight;
  drawing.loopLineWidth = kLoopLineWidth * weight;
  drawing.spurLineWidth = kSpurLineWidth * weight;

  Placer placer(sheet, measure, drawing);
  for (size_t i = 0; i < rows; ++i) {
    drawing.marks.push_back({places[i], survey.stations[i].kind == StationKind::kAssigned});
    placer.addMark(places[i]);
  }
  for (size_t i = 0; i < rows; ++i) {
    const std::string& name = survey.stations[i].nameText;
    if (name.empty()) continue;
    ++drawing.counts.names;
    if (!placer.name(name, places[i], directions[i])) ++drawing.counts.namesLeftOut;
  }

  std::vector<bool> labelled(rows, false);
  for (const LoopClosure& loop : closure.loops) {
    std::vector<PagePoint> corners;
    for (const LoopCourse& c : loop.courses) corners.push_back(places[static_cast<size_t>(c.from)]);
    if (!loop.closed && !loop.courses.empty()) {
      corners.push_back(places[static_cast<size_t>(loop.courses.back().to)]);
    }
    const LoopInside inside(corners, loop.closed);
    for (const LoopCourse& c : loop.courses) {
      const auto shot = static_cast<size_t>(c.shot);
      // A shot two loops share is labelled once, as the first walks it.
      if (labelled[shot] || !closure.describedBy || c.distance <= 0) continue;
      labelled[shot] = true;
      ++drawing.counts.courses;
      const PagePoint& a = places[static_cast<size_t>(c.from)];
      const PagePoint& b = places[static_cast<size_t>(c.to)];
      if (!placer.along(courseLabel(c.bearing, c.distance), a, b, inside.outward(a, b),
                        drawing.loopLineWidth)) {
        ++drawing.counts.coursesLeftOut;
      }
    }
    const std::optional<double> area = platArea(closure, loop);
    if (loop.closed && area && corners.size() >= 3) {
      const PagePoint centre = areaCentre(corners);
      if (insidePolygon(centre, corners)) {
        placer.centred(fixedText(*area / kSquareFeetPerAcre, 2) + " acres", centre, kAcreageSize,
                       true);
      }
    }
  }
  return drawing;
}

}  // namespace travero
