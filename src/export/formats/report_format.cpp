// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/report_format.h"

#include <cmath>

#include "core/instrument_settings.h"
#include "core/program_identity.h"
#include "export/adjust/station_chains.h"
#include "export/formats/report_parts.h"
#include "export/formats/typed_readings.h"
#include "export/text/bearing_text.h"
#include "export/text/number_format.h"
#include "export/text/plain_text.h"
#include "export/text/text_encoding.h"

namespace travero {

namespace {

constexpr size_t kLabelWidth = 13;      // "Coordinates: "
constexpr double kAttractionAbove = 1;  // degrees between fore and back bearings

// Only the first wrapped line carries the label; after it the lead turns to blanks, so the text
// stays in one column. The label and its colon must fit in kLabelWidth, since the subtraction is
// unsigned: "Tape:" takes 5 places and gets 8 blanks, "Coordinates:" takes 12 and gets one.
void addLabelled(ReportLines& lines, const std::string& label, const std::string& text) {
  std::string lead = label + ":";
  lead.append(kLabelWidth - lead.size(), ' ');
  for (const std::string& line : wrapText(text, 0, kPlainWidth - kLabelWidth)) {
    lines.push_back(lead + line);
    lead.assign(kLabelWidth, ' ');
  }
}

// A negative declination puts the needle east of true north, a positive one west. Zero is worded
// as magnetic north, since no turn was applied to the readings.
std::string northText(float declination) {
  if (declination == 0) return "north is magnetic";
  return "north is true (the needle points " + degreesMinutes(declination) +
         (declination < 0 ? " east" : " west") + " of it)";
}

// The file's setting, and the one the shots were reduced with where a
// change saved without a recalculation made them differ.
std::string declinationText(float inFile, float reducedWith) {
  // The comparison is exact, so the slightest difference names both values. Where they differ,
  // north is described from the value the shots were reduced with, because the bearings and
  // coordinates in the report rest on that one.
  if (inFile == reducedWith) return shortestText(inFile) + ", so " + northText(inFile);
  return shortestText(inFile) + " in the file, but the shots were reduced with " +
         shortestText(reducedWith) + ", so " + northText(reducedWith);
}

std::string tapeText(float tapeFactor) {
  switch (tapeUnit(tapeFactor)) {
    case TapeUnit::kFeet:
      return "feet";
    case TapeUnit::kMeters:
      return "meters, shown here in feet";
    case TapeUnit::kPoles:
      return "poles and links, shown here in feet";
    case TapeUnit::kChains:
      return "chains and links, shown here in feet";
    case TapeUnit::kPaces:
      break;
  }
  return "paces of " + shortestText(tapeFactor) + " ft, shown here in feet";
}

// Degrees leave the switch because they have two wordings: a mode of exactly 1 is plain degrees,
// and another value in that unit is named as a multiplier, so that the reader can get back to the
// angle that was read.
std::string clinometerText(float clinoMode) {
  switch (clinometerUnit(clinoMode)) {
    case ClinometerUnit::kNone:
      return "none, every shot taken as level";
    case ClinometerUnit::kGradians:
      return "gradians, shown here in degrees";
    case ClinometerUnit::kSemicircular:
      return "a semicircular protractor (level reads 90), shown here in degrees";
    case ClinometerUnit::kDegrees:
      break;
  }
  return clinoMode == 1 ? "degrees" : "degrees times " + shortestText(clinoMode);
}

// The wording tells the reader how the adjusted figures were reached, so it has to change along
// with the method it describes. A new kind of adjustment needs a case here, or it is reported as
// "none".
std::string adjustmentText(Adjustment adjustment) {
  switch (adjustment) {
    case Adjustment::kCompass:
      return "compass rule: least squares over every loop at once, each shot weighted "
             "by the inverse of its horizontal length, the assigned stations fixed";
    case Adjustment::kTransit:
      return "transit rule: north corrections in proportion to each course's latitude, "
             "east ones to its departure, the assigned stations fixed";
    case Adjustment::kProgram:
      return "the program's C command: the misclosure taken as all compass error and "
             "spread over every row in table order";
    case Adjustment::kNone:
      break;
  }
  return "none: the courses as observed";
}

void addHeading(const FormatInput& input, ReportLines& lines) {
  const ExportSurvey& survey = input.survey;
  const SurveyClosure& closure = input.closure;
  const FileSettings& settings = survey.header.settings;
  addWrapped(lines, "Closure report of " + survey.title);
  lines.emplace_back("Preliminary survey, not a boundary survey");
  lines.push_back("Made by travero-export " + std::string(kProgramVersion));
  if (!input.date.empty()) addLabelled(lines, "Date", input.date);
  lines.emplace_back();
  // Both declinations are passed on, the one in the file's header and the one found in the
  // reduction, since they can disagree.
  addLabelled(lines, "Declination",
              declinationText(settings.declination, survey.reduction.declination));
  addLabelled(lines, "Tape", tapeText(settings.tapeFactor));
  addLabelled(lines, "Clinometer", clinometerText(settings.clinoMode));
  addLabelled(lines, "Compass",
              "its notation is not kept in the file; bearings are shown as quadrant bearings");
  addLabelled(lines, "Backsights", settings.backsightInUse != 0 ? "recorded" : "not recorded");
  addLabelled(lines, "Adjustment", adjustmentText(closure.adjustment));
  // Without an adjustment there are no adjusted heights to explain, so the line is left out. With
  // one, it tells whether elevations took part, which depends on the file having inclinations.
  if (closure.adjustment != Adjustment::kNone) {
    addLabelled(lines, "Heights",
                closure.heightsObserved
                    ? "adjusted by the compass rule over the closed loops and the traverses "
                      "whose known points have an --elevation"
                    : "not adjusted: the file has no inclinations");
  }
  addLabelled(lines, "Coordinates",
              "chained again from the assigned stations along the stored deltas of the "
              "shots, in table order, as the program's recalculation does");
  addLabelled(lines, "Bearings", bearingBasisText(closure.basis, input.date));
}

// One pass over the table sorts out two lists: the assigned stations, with their coordinates, and
// those whose FROM station could not be found. Ordinary shots are passed over, as addCourses
// prints them. Records, stations and the chained coordinates and elevations share one index, the
// row in the table.
void addAssigned(const FormatInput& input, ReportLines& lines) {
  const ExportSurvey& survey = input.survey;
  ReportLines rows;
  ReportLines unchained;
  for (size_t i = 0; i < survey.records.size(); ++i) {
    const int row = static_cast<int>(i);
    if (survey.stations[i].kind == StationKind::kAssigned) {
      // The coordinates come from the chaining done for the closure, the same source as the course
      // lines, so the two sections agree.
      const PlanePoint& p = input.closure.chained[i];
      rows.push_back(columnLine({{stationName(survey, row), 10},
                                 {feetText(p.north), 11, true},
                                 {feetText(p.east), 11, true},
                                 {feetText(input.closure.chainedElevations[i]), 9, true},
                                 {survey.stations[i].remarkText, 0}}));
    } else if (survey.stations[i].kind == StationKind::kFromMissing) {
      unchained.push_back(stationName(survey, row));
    }
  }
  lines.emplace_back();
  lines.emplace_back("Assigned stations");
  lines.push_back(columnLine({{"Station", 10},
                              {"North", 11, true},
                              {"East", 11, true},
                              {"Elev.", 9, true},
                              {"Remark", 0}}));
  lines.insert(lines.end(), rows.begin(), rows.end());
  // The column heads are printed even without an assigned station, so an empty section reads
  // "(none)" instead of looking cut off.
  if (rows.empty()) lines.emplace_back("(none)");
  // This paragraph appears only when such stations exist. They have no course line, so it is the
  // one place in these sections where they are named.
  if (!unchained.empty()) {
    std::string text =
        "Stations whose FROM station is not in the file (or is themselves), kept where "
        "the file has them:";
    for (const std::string& name : unchained) text += " " + name;
    lines.emplace_back();
    addWrapped(lines, text, 2);
  }
}

// Appends, not a chain of +: g++ 12 misreads such chains at -O3 (-Wrestrict).
std::string inclinationText(float clino) {
  // The plus is written here and a minus comes with the number itself. A level shot has no sign: 0
  // gives "0.00", 4.5 gives "+4.50".
  std::string text = clino > 0 ? "+" : "";
  text += fixedText(clino, 2);
  return text;
}

// The sign is put in front here, and the mark is tested on the unrounded size, in either
// direction. A difference of 1.2 degrees gives a plus, 1°12' and the mark; one of exactly 1 degree
// gets no mark.
std::string backText(double difference) {
  std::string text = difference < 0 ? "-" : "+";
  text += degreesMinutes(difference);
  if (std::fabs(difference) > kAttractionAbove) text += "!";
  return text;
}

// Each shot takes two lines: the reading and its reduction, then the station reached. The flags
// adjusted and backsights each govern three places, the legend, the column heads and the cells of
// a row, and these must change together or the figures stand under the wrong heads.
void addCourses(const FormatInput& input, ReportLines& lines) {
  const ExportSurvey& survey = input.survey;
  const SurveyClosure& closure = input.closure;
  const bool adjusted = closure.adjustment != Adjustment::kNone;
  const bool backsights = survey.header.settings.backsightInUse != 0;
  lines.emplace_back();
  lines.emplace_back("Courses");
  std::string legend =
      "In table order, lengths in feet: the compass reading as typed, the bearing the "
      "program reduced it to, the slope tape, the inclination in degrees, the horizontal "
      "distance and its latitude (north) and departure (east); under each, the station "
      "reached: its north, east and elevation";
  if (adjusted) legend += ", adjusted, and how far the adjustment moved it";
  legend += ".";
  if (backsights) {
    legend +=
        " Back: the backsight less the foresight less 180 degrees; a ! marks more "
        "than 1 degree (local attraction?).";
  }
  addWrapped(lines, legend);
  lines.emplace_back();
  lines.push_back(columnLine({{"From", 7},
                              {"To", 7},
                              {"Reading", 7},
                              {"Bearing", 10},
                              {"Slope", 8, true},
                              {"Incl.", 6, true},
                              {"Horiz.", 8, true},
                              {"Latitude", 9, true},
                              {"Departure", 9, true}}));
  // The widths and alignment given here are repeated for the cells of each row below; a column
  // changed in one place has to be changed in the other. Back goes last, after the adjusted
  // columns if there are any.
  std::vector<TextColumn> second = {{"North", 10, true}, {"East", 10, true}, {"Elev.", 8, true}};
  if (adjusted) {
    second.insert(second.end(), {{"Adj. north", 10, true},
                                 {"Adj. east", 10, true},
                                 {"Adj. elev.", 10, true},
                                 {"Moved", 6, true}});
  }
  if (backsights) second.push_back({"Back", 7, true});
  lines.push_back(columnLine(second));

  for (size_t i = 0; i < survey.records.size(); ++i) {
    const StationRecord& r = survey.records[i];
    const ExportStation& s = survey.stations[i];
    // Assigned stations and those with a missing FROM have no course to show. For a shot, the row
    // itself is the TO station and fromRow leads to the FROM station.
    if (s.kind != StationKind::kShot) continue;
    const double horizontal = horizontalLength(r);
    const std::string bearing = quadrantBearing(s.leg.bearing);
    // The reading is shown as it was typed where that text can be had, turned into UTF-8 for the
    // report. Otherwise the stored number stands in, so the column is not left blank.
    std::string typed = utf8FromBytes(typedCompass(r));
    if (typed.empty()) typed = shortestText(r.compass);
    lines.push_back(columnLine({{stationName(survey, s.fromRow), 7},
                                {stationName(survey, static_cast<int>(i)), 7},
                                {typed, 7},
                                {bearing, 10},
                                {feetText(r.tape), 8, true},
                                {inclinationText(s.leg.clino), 6, true},
                                {feetText(horizontal), 8, true},
                                {feetText(r.deltaNorth), 9, true},
                                {feetText(r.deltaEast), 9, true}}));
    const PlanePoint& at = closure.chained[i];
    std::vector<TextColumn> reached = {{feetText(at.north), 10, true},
                                       {feetText(at.east), 10, true},
                                       {feetText(closure.chainedElevations[i]), 8, true}};
    if (adjusted) {
      const PlanePoint& to = closure.adjusted[i];
      // Moved is the horizontal shift between the chained and the adjusted position: 0.30 ft north
      // and 0.40 ft east give 0.50. A change of elevation is not part of it and shows only by
      // comparing the two elevations.
      reached.insert(reached.end(),
                     {{feetText(to.north), 10, true},
                      {feetText(to.east), 10, true},
                      {feetText(closure.adjustedElevations[i]), 10, true},
                      {feetText(std::hypot(to.north - at.north, to.east - at.east)), 6, true}});
    }
    if (backsights) {
      // A shot without a usable backsight gets an empty cell, not a zero, which would read as
      // perfect agreement.
      const std::optional<double> back = backsightDifference(r);
      reached.push_back({back ? backText(*back) : "", 7, true});
    }
    lines.push_back(columnLine(reached));
  }
}

}  // namespace

// The margin is taken off the width before wrapping and put back as blanks before each line, so
// the whole stays within kPlainWidth. With a margin of 2, the text is wrapped two places narrower.
void addWrapped(ReportLines& lines, const std::string& text, size_t indent, size_t margin) {
  for (const std::string& line : wrapText(text, indent, kPlainWidth - margin)) {
    lines.push_back(std::string(margin, ' ') + line);
  }
}

std::string feetText(double feet) {
  return fixedText(feet, 2);
}

// The sign is settled from the rounded text, not the number, so 0.003 gives a bare "0.00" while
// 1.674 gives "+1.67". A negative figure already has its minus.
std::string signedFeetText(double feet) {
  const std::string text = fixedText(feet, 2);
  return text.starts_with('-') || text == "0.00" ? text : "+" + text;
}

// The row must be a real index into the table, as it is used without a check; a negative one would
// turn into a huge index.
std::string stationName(const ExportSurvey& survey, int row) {
  return survey.stations[static_cast<size_t>(row)].nameText;
}

// The sections are gathered as lines first and joined at the end, so the width limit is applied in
// one place. The heading, stations and courses come before the loops because the loop sections
// refer to stations and bearings listed there.
Status reportDocument(const FormatInput& input, std::string& document) {
  ReportLines lines;
  addHeading(input, lines);
  addAssigned(input, lines);
  addCourses(input, lines);
  if (input.closure.loops.empty()) {
    lines.emplace_back();
    lines.emplace_back("Loops: none given (--equate A=B names one).");
  }
  for (const LoopClosure& loop : input.closure.loops) {
    addLoopReport(input, loop, lines);
  }
  // What the caller's string held before is replaced, not added to, and only once all the lines
  // have been made.
  document.clear();
  for (const std::string& line : lines) {
    // A line made too wide by a long name or a huge figure goes on below.
    for (const std::string& piece :
         textWidth(line) > kPlainWidth ? wrapText(line, 4) : std::vector{line}) {
      document += piece;
      document += '\n';
    }
  }
  return {};
}

}  // namespace travero
