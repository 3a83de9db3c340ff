// SPDX-License-Identifier: GPL-2.0-or-later
// A loop's section of the closure report.
#include <cmath>

#include "core/station_record.h"
#include "export/adjust/blunder_hints.h"
#include "export/adjust/loop_figures.h"
#include "export/formats/report_parts.h"
#include "export/text/bearing_text.h"
#include "export/text/number_format.h"
#include "export/text/plain_text.h"
#include "export/units.h"

namespace travero {

namespace {

constexpr double kSquareFeetPerAcre = 43560;
// The square feet in 10,000 square metres, about 107,639, derived from the shared foot so that
// hectares agree with other conversions that use it.
constexpr double kSquareFeetPerHectare = 10000 / (kMetresPerFoot * kMetresPerFoot);

// The ratio is rounded down, so the report does not claim more than was reached: 1999.8 gives
// "1:1999", not 1:2000. The two kinds without a usable ratio are put in words.
std::string precisionText(const Precision& p) {
  switch (p.kind) {
    case PrecisionKind::kExact:
      return "exact";
    case PrecisionKind::kNoLength:
      return "none: the loop has no length to divide by its misclosure";
    case PrecisionKind::kRatio:
      break;
  }
  return "1:" + fixedText(std::floor(p.ratio), 0);
}

// The remark is often what identifies a corner on the ground, so the description gives it in
// parentheses: "station 4 (iron pin)". Without a remark the parentheses go too.
std::string remarked(const ExportSurvey& survey, int row) {
  const std::string& remark = survey.stations[static_cast<size_t>(row)].remarkText;
  return "station " + stationName(survey, row) + (remark.empty() ? "" : " (" + remark + ")");
}

std::string loopName(const ExportSurvey& survey, const LoopClosure& loop) {
  return stationName(survey, loop.first) + "=" + stationName(survey, loop.second);
}

std::string coursesText(size_t count) {
  return std::to_string(count) + (count == 1 ? " course" : " courses");
}

// "1.80 ft N 21°25' W; north +1.67 ft, east -0.66 ft".
std::string gapText(const PlanePoint& gap) {
  return feetText(std::hypot(gap.north, gap.east)) + " ft " + quadrantBearing(azimuthOf(gap)) +
         "; north " + signedFeetText(gap.north) + " ft, east " + signedFeetText(gap.east) + " ft";
}

// Of a polygon walked from A to B, left open.
std::string closedFrom(const ExportSurvey& survey, const LoopClosure& loop) {
  return "closed from station " + stationName(survey, loop.second) + " to station " +
         stationName(survey, loop.first);
}

void addFigures(const FormatInput& input, const LoopClosure& loop, ReportLines& lines) {
  const ExportSurvey& survey = input.survey;
  // A closed loop comes back to where it began, so one station is enough to place it. A traverse
  // between known points needs both its ends named.
  if (loop.closed) {
    addWrapped(lines, "Loop " + loopName(survey, loop) + ": closed, " +
                          coursesText(loop.courses.size()) + " from station " +
                          stationName(survey, loop.start));
  } else {
    addWrapped(lines, "Traverse " + loopName(survey, loop) + ": between known points, " +
                          coursesText(loop.courses.size()) + " from station " +
                          stationName(survey, loop.start) + " to station " +
                          stationName(survey, loop.end));
  }
  lines.push_back("Perimeter: " + feetText(loop.perimeter) + " ft, horizontal");
  std::string misclosure = "Misclosure: " + feetText(loop.misclosureDistance) + " ft";
  // Below kNoMisclosure the gap is too small for its direction to mean anything, so the bearing is
  // left out. The distance and the north and east parts are still given.
  if (loop.misclosureDistance >= kNoMisclosure) {
    misclosure += " " + quadrantBearing(loop.misclosureBearing);
  }
  misclosure += "; north " + signedFeetText(loop.misclosure.north) + " ft, east " +
                signedFeetText(loop.misclosure.east) + " ft";
  addWrapped(lines, misclosure, 2);
  if (input.closure.heightsObserved) {
    // Loops without a vertical misclosure say which two stations need an elevation, so the reader
    // knows what to supply. If the file has no inclinations, the line is dropped altogether.
    addWrapped(lines,
               "Vertical misclosure: " + (loop.verticalMisclosure
                                              ? signedFeetText(*loop.verticalMisclosure) + " ft"
                                              : "not known without an --elevation for " +
                                                    stationName(survey, loop.start) + " and for " +
                                                    stationName(survey, loop.end)),
               2);
  }
  lines.push_back("Precision: " + precisionText(loop.precision));
  const bool adjusted = input.closure.adjustment != Adjustment::kNone;
  // This gap is what remains after the adjustment, apart from the misclosure above, which is that
  // of the courses as observed.
  if (adjusted && loop.leftOpen) {
    addWrapped(lines, "Misclosure left by the adjustment: " + gapText(*loop.leftOpen), 2);
  }
  // The area is present only where one could be worked out. The text names the polygon it belongs
  // to, and where the adjustment leaves the loop open, also the line that closes it, since that
  // line affects the figure.
  if (loop.area) {
    const double area = *loop.area;
    std::string text = "Area: " + fixedText(area, 0) + " sq ft, " +
                       fixedText(area / kSquareFeetPerAcre, 3) + " acres, " +
                       fixedText(area / kSquareFeetPerHectare, 4) + " ha, of the ";
    text += adjusted ? "adjusted polygon" : "polygon as observed";
    if (adjusted && loop.leftOpen) text += ", " + closedFrom(survey, loop);
    addWrapped(lines, text, 2);
  }
}

// "tape from 3 to 4, 137.50 ft, as 237.47 ft (+99.97)", "bearing from 3 to
// 4, S 59°00' E, as N 59°00' W (180°00' clockwise)".
std::string changeText(const ExportSurvey& survey, const LoopCourse& c, const BlunderHint& h) {
  const StationRecord& r = survey.records[static_cast<size_t>(c.shot)];
  const ExportStation& s = survey.stations[static_cast<size_t>(c.shot)];
  const std::string shot =
      " from " + stationName(survey, s.fromRow) + " to " + stationName(survey, c.shot) + ", ";
  if (h.kind == HintKind::kTape) {
    // The horizontal change, as a change of the slope tape read.
    const double horizontal = std::hypot(c.observed.north, c.observed.east);
    // The hint changes the horizontal length, but the surveyor read the slope tape, so the tape is
    // scaled by the same ratio. A tape of 100 ft with 80 ft horizontal and a change of +8 gives
    // 100 * 88 / 80 = 110 ft, shown as "+10.00". Without a tape reading the horizontal length
    // takes its place. The horizontal length is the divisor and must not be zero.
    const double tape = r.tape > 0 ? r.tape : horizontal;
    const double changed = tape * (horizontal + h.change) / horizontal;
    return "tape" + shot + feetText(tape) + " ft, as " + feetText(changed) + " ft (" +
           signedFeetText(changed - tape) + ")";
  }
  const double bearing = s.leg.bearing;
  // The direction of the turn goes into the last word, chosen by the sign of the change; the new
  // bearing is the reduced one plus that change.
  return "bearing" + shot + quadrantBearing(bearing) + ", as " +
         quadrantBearing(bearing + h.change) + " (" + degreesMinutes(h.change) +
         (h.change < 0 ? " anticlockwise)" : " clockwise)");
}

void addHints(const ExportSurvey& survey, const LoopClosure& loop, ReportLines& lines) {
  const LoopHints hints = blunderHints(loop);
  // No hints means no heading either, so a loop with nothing to suggest goes straight on to what
  // follows.
  if (hints.best.empty()) return;
  lines.emplace_back();
  lines.emplace_back("Blunder hints: the single readings whose change would close it best");
  for (size_t i = 0; i < hints.best.size(); ++i) {
    const BlunderHint& h = hints.best[i];
    // The hint holds an index into the loop's own courses, and that course in turn holds the row
    // of its shot in the table; the two must not be mixed up.
    std::string text = std::to_string(i + 1) + ". " +
                       changeText(survey, loop.courses[static_cast<size_t>(h.course)], h) +
                       ": then " + precisionText(h.after);
    // Only the first hint can be called likely, as the flag belongs to the list and not to each
    // entry. If it is not set, a closing line says so, lest the first in the list be taken for the
    // culprit.
    if (i == 0 && hints.likely) text += "; likely";
    addWrapped(lines, text, 3, 2);
  }
  if (!hints.likely) lines.emplace_back("  None of them stands out as the blunder.");
}

void addDescription(const FormatInput& input, const LoopClosure& loop, ReportLines& lines) {
  const ExportSurvey& survey = input.survey;
  const SurveyClosure& closure = input.closure;
  // Where no adjustment could serve for a description, the reason takes its place and the rest is
  // skipped.
  if (!closure.describedBy) {
    addWrapped(lines, "Description: none, since " + closure.notDescribed + ".");
    return;
  }
  // The description can rest on another adjustment than the one asked for, so the heading says
  // which. A reader comparing it with the adjusted courses above would otherwise find figures that
  // differ.
  lines.push_back(closure.describedBy == closure.adjustment
                      ? "Description, of the courses as adjusted:"
                      : "Description, of the courses adjusted by the compass rule:");
  // A bearing is one word: it is never broken across lines.
  std::vector<std::string> words;
  // Ordinary text is split at its blanks, so lines can break there. Bearings are pushed whole
  // instead of going through here.
  const auto add = [&words](const std::string& text) {
    for (std::string& word : textWords(text)) words.push_back(std::move(word));
  };
  // A loop the adjustment leaves open runs from A to B, which is not where
  // it began.
  const bool open = loop.leftOpen.has_value();
  // An open loop has its courses put in order from A, so that the walk ends at B and the remaining
  // gap can be described last.
  const std::vector<LoopCourse> courses = open ? coursesFromFirst(loop) : loop.courses;
  add("Beginning at " + remarked(survey, open ? loop.first : loop.start));
  for (size_t i = 0; i < courses.size(); ++i) {
    const LoopCourse& c = courses[i];
    // Punctuation is joined to the last word so that it cannot start a line. This needs at least
    // one word in the list, which the opening "Beginning at" provides.
    words.back() += ";";
    add("thence");
    words.push_back(quadrantBearing(c.bearing));
    // The last course of a loop that closes ends at "the point of beginning"; in an open one it
    // names its station, as it falls short of the start.
    add(feetText(c.distance) + " feet to " +
        (i + 1 < courses.size() || open ? remarked(survey, c.to) : "the point of beginning"));
  }
  if (open) {
    const PlanePoint& gap = *loop.leftOpen;
    words.back() += ",";
    add(feetText(std::hypot(gap.north, gap.east)) + " feet");
    words.push_back(quadrantBearing(azimuthOf(gap)));
    add("of the point of beginning, where the adjustment leaves it");
  }
  words.back() += ";";
  // The area is that of the described courses, which may differ from the one among the figures
  // above. For example, 54450 sq ft / 43560 gives "1.25 acres".
  std::string containing = "containing " +
                           fixedText(loop.describedArea.value_or(0) / kSquareFeetPerAcre, 2) +
                           " acres, more or less";
  if (open) {
    containing += ", in the polygon closed from " + remarked(survey, loop.second) +
                  " to the point of beginning";
  }
  add(containing + ".");
  for (std::string& line : wrapWords(words, 0)) lines.push_back(std::move(line));
  addWrapped(lines, "Basis of bearings: " + bearingBasisText(closure.basis, input.date) + ".");
}

}  // namespace

void addLoopReport(const FormatInput& input, const LoopClosure& loop, ReportLines& lines) {
  lines.emplace_back();
  addFigures(input, loop, lines);
  addHints(input.survey, loop, lines);
  // A traverse between known points encloses no parcel of its own, so its section ends with the
  // figures and hints.
  if (!loop.closed) return;
  lines.emplace_back();
  addDescription(input, loop, lines);
}

}  // namespace travero
