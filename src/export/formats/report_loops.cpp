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

namespace travero {

namespace {

constexpr double kSquareFeetPerAcre = 43560;
constexpr double kSquareFeetPerHectare = 10000 / (0.3048 * 0.3048);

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

void addFigures(const FormatInput& input, const LoopClosure& loop, ReportLines& lines) {
  const ExportSurvey& survey = input.survey;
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
  if (loop.misclosureDistance >= kNoMisclosure) {
    misclosure += " " + quadrantBearing(loop.misclosureBearing);
  }
  misclosure += "; north " + signedFeetText(loop.misclosure.north) + " ft, east " +
                signedFeetText(loop.misclosure.east) + " ft";
  addWrapped(lines, misclosure, 2);
  if (input.closure.heightsObserved) {
    addWrapped(lines,
               "Vertical misclosure: " + (loop.verticalMisclosure
                                              ? signedFeetText(*loop.verticalMisclosure) + " ft"
                                              : "not known without an --elevation for " +
                                                    stationName(survey, loop.start) + " and for " +
                                                    stationName(survey, loop.end)),
               2);
  }
  lines.push_back("Precision: " + precisionText(loop.precision));
  if (loop.area) {
    const double area = *loop.area;
    addWrapped(lines,
               "Area: " + fixedText(area, 0) + " sq ft, " +
                   fixedText(area / kSquareFeetPerAcre, 3) + " acres, " +
                   fixedText(area / kSquareFeetPerHectare, 4) + " ha, of the " +
                   (input.closure.adjustment == Adjustment::kNone ? "polygon as observed"
                                                                  : "adjusted polygon"),
               2);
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
    const double tape = r.tape > 0 ? r.tape : horizontal;
    const double changed = tape * (horizontal + h.change) / horizontal;
    return "tape" + shot + feetText(tape) + " ft, as " + feetText(changed) + " ft (" +
           signedFeetText(changed - tape) + ")";
  }
  const double bearing = s.leg.bearing;
  return "bearing" + shot + quadrantBearing(bearing) + ", as " +
         quadrantBearing(bearing + h.change) + " (" + degreesMinutes(h.change) +
         (h.change < 0 ? " anticlockwise)" : " clockwise)");
}

void addHints(const ExportSurvey& survey, const LoopClosure& loop, ReportLines& lines) {
  const LoopHints hints = blunderHints(loop);
  if (hints.best.empty()) return;
  lines.emplace_back();
  lines.emplace_back("Blunder hints: the single readings whose change would close it best");
  for (size_t i = 0; i < hints.best.size(); ++i) {
    const BlunderHint& h = hints.best[i];
    std::string text = std::to_string(i + 1) + ". " +
                       changeText(survey, loop.courses[static_cast<size_t>(h.course)], h) +
                       ": then " + precisionText(h.after);
    if (i == 0 && hints.likely) text += "; likely";
    addWrapped(lines, text, 3, 2);
  }
  if (!hints.likely) lines.emplace_back("  None of them stands out as the blunder.");
}

void addDescription(const FormatInput& input, const LoopClosure& loop, ReportLines& lines) {
  const ExportSurvey& survey = input.survey;
  const SurveyClosure& closure = input.closure;
  if (!closure.describedBy) {
    addWrapped(lines, "Description: none, since " + closure.notDescribed + ".");
    return;
  }
  lines.push_back(closure.describedBy == closure.adjustment
                      ? "Description, of the courses as adjusted:"
                      : "Description, of the courses adjusted by the compass rule:");
  // A bearing is one word: it is never broken across lines.
  std::vector<std::string> words;
  const auto add = [&words](const std::string& text) {
    for (std::string& word : textWords(text)) words.push_back(std::move(word));
  };
  add("Beginning at " + remarked(survey, loop.start));
  for (size_t i = 0; i < loop.courses.size(); ++i) {
    const LoopCourse& c = loop.courses[i];
    words.back() += ";";
    add("thence");
    words.push_back(quadrantBearing(c.bearing));
    add(feetText(c.distance) + " feet to " +
        (i + 1 < loop.courses.size() ? remarked(survey, c.to) : "the point of beginning"));
  }
  words.back() += ";";
  add("containing " + fixedText(loop.describedArea.value_or(0) / kSquareFeetPerAcre, 2) +
      " acres, more or less.");
  for (std::string& line : wrapWords(words, 0)) lines.push_back(std::move(line));
  addWrapped(lines, "Basis of bearings: " + bearingBasisText(closure.basis, input.date) + ".");
}

}  // namespace

void addLoopReport(const FormatInput& input, const LoopClosure& loop, ReportLines& lines) {
  lines.emplace_back();
  addFigures(input, loop, lines);
  addHints(input.survey, loop, lines);
  if (!loop.closed) return;
  lines.emplace_back();
  addDescription(input, loop, lines);
}

}  // namespace travero
