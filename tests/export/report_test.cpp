// SPDX-License-Identifier: GPL-2.0-or-later
// The closure report, read as a surveyor reads it: its figures for loops
// whose answers are known, its blunder hints, its description, and its
// lines.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "closure/loop_closure.h"
#include "core/number_text.h"
#include "core/units.h"
#include "datafile/state_file.h"
#include "export/adjust/blunder_hints.h"
#include "export/adjust/survey_adjustment.h"
#include "export/export_program.h"
#include "export/formats/report_format.h"
#include "export/formats/report_parts.h"
#include "export/text/bearing_text.h"
#include "export/text/plain_text.h"
#include "export_fixture.h"
#include "support/memory_diagnostics.h"
#include "support/test_platform.h"
#include "survey/measurement_parser.h"
#include "survey/reduction.h"

namespace travero {
namespace {

using testing::SurveyBuilder;
using testing::TemporaryDirectory;

// A shot as the field book has it, typed in the notation of the survey.
struct Typed {
  std::string to;
  std::string from;
  std::string compass;
  std::string tape;
  std::string clino = "";
  std::string back = "";
  std::string remark = "";
};

// The program's table for a first station at 1000, 1000 and `shots` typed
// and reduced as the S command does it.
ProgramState surveyState(const std::vector<Typed>& shots, InstrumentSettings settings = {},
                         const std::string& first = "A") {
  ProgramState state = testing::freshState();
  state.stationPrefix = "";
  state.settings = settings;
  state.stations.append(testing::assigned(first, 1000, 1000, "iron pin"));
  testing::TestPlatform tp;
  MemoryDiagnostics diagnostics;
  for (const Typed& t : shots) {
    StationRecord r;
    r.name = t.to;
    r.fromName = t.from;
    r.compass = parseCompass(t.compass, settings, diagnostics);
    r.tape = parseTape(t.tape, settings, diagnostics);
    r.clino = parseClino(t.clino, settings, diagnostics);
    r.originalInput = " c" + t.compass + (t.back.empty() ? "" : " b" + t.back) + " t" + t.tape +
                      (t.clino.empty() ? "" : " i" + t.clino);
    r.remark = t.remark;
    state.stations.append(r);
    reduceShot(state, tp.console, state.stations.count() - 1);
  }
  EXPECT_EQ(diagnostics.lines, std::vector<std::string>{});
  return state;
}

// The survey file the program writes for that table.
std::string surveyFile(const std::vector<Typed>& shots, InstrumentSettings settings = {},
                       const std::string& first = "A") {
  return surveyFileText(surveyState(shots, settings, first));
}

struct Report {
  int status = -1;
  std::string text;
  std::string err;
  std::vector<std::string> lines;
};

Report report(const std::string& file, std::vector<std::string> options) {
  TemporaryDirectory dir;
  dir.write("LOT.TRV", file);
  options.insert(options.begin(), {"--format", "report"});
  options.push_back(dir.file("LOT.TRV"));
  const testing::Outcome run = testing::run(options);
  Report r{run.status, run.out, run.err, {}};
  std::istringstream in(r.text);
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  return r;
}

bool hasLine(const Report& r, const std::string& line) {
  for (const std::string& l : r.lines) {
    if (l == line) return true;
  }
  return false;
}

// The lines after the first that begins with `start`, up to an empty one.
std::vector<std::string> block(const Report& r, const std::string& start) {
  std::vector<std::string> lines;
  bool in = false;
  for (const std::string& l : r.lines) {
    if (!in && l.starts_with(start)) in = true;
    if (in && l.empty()) break;
    if (in) lines.push_back(l);
  }
  return lines;
}

InstrumentSettings quadrants() {
  InstrumentSettings settings;
  settings.QZ = 1;
  return settings;
}

// A five-sided traverse with a transit-and-tape closure, as a textbook
// sets it: quadrant bearings to the minute, tapes to the tenth of a foot.
std::vector<Typed> textbookTraverse() {
  return {{"B", "A", "N26/12E", "285.4"},
          {"C", "B", "S75/29E", "610.5"},
          {"D", "C", "S15/31W", "721.3"},
          {"E", "D", "N1/42W", "201.6"},
          {"A2", "E", "N53/6W", "647.8"}};
}

// Every number in a line, in order ("N 26°12' E" gives 26 and 12).
std::vector<double> numbersIn(const std::string& line) {
  std::vector<double> numbers;
  static const std::regex kNumber("-?[0-9]+(\\.[0-9]+)?");
  for (auto m = std::sregex_iterator(line.begin(), line.end(), kNumber);
       m != std::sregex_iterator(); ++m) {
    numbers.push_back(std::stod(m->str()));
  }
  return numbers;
}

// The azimuths of the quadrant bearings in a text, and the distance in
// feet after each.
std::vector<std::pair<double, double>> coursesIn(const std::string& text) {
  std::vector<std::pair<double, double>> courses;
  static const std::regex kCourse("([NS]) ([0-9]+)°([0-9]+)' ([EW]) ([0-9.]+) feet");
  for (auto m = std::sregex_iterator(text.begin(), text.end(), kCourse);
       m != std::sregex_iterator(); ++m) {
    const double angle = std::stod((*m)[2]) + std::stod((*m)[3]) / 60;
    const bool north = (*m)[1] == "N";
    const bool east = (*m)[4] == "E";
    const double azimuth =
        north ? (east ? angle : 360 - angle) : (east ? 180 - angle : 180 + angle);
    courses.emplace_back(azimuth, std::stod((*m)[5]));
  }
  return courses;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + " ";
  return text;
}

// The lines joined, each run of blanks one space: text as it reads, however
// it was wrapped.
std::string squeezed(const std::vector<std::string>& lines) {
  std::string text;
  for (char c : joined(lines)) {
    if (c != ' ' || (!text.empty() && text.back() != ' ')) text += c;
  }
  return text;
}

// Worked by hand, to the digits a textbook gives: the latitudes and
// departures L cos b and L sin b (AB 256.0775 and 126.0058, BC -153.0289
// and 591.0096, CD -695.0105 and -192.9612, DE 201.5113 and -5.9807, EA
// 388.9522 and -518.0357) sum to -1.4984 and +0.0378: a misclosure of
// 1.4989 ft bearing S 01°27' E on a perimeter of 2466.6 ft, 1:1645. The
// compass rule corrects each course by the misclosure times its length over
// the perimeter (AB by +0.1734 north and -0.0044 east), which puts B at
// 1256.2509, 1126.0014, C at 1103.5929, 1717.0017, D at 409.0205, 1524.0294
// and E at 610.6542, 1518.0456. The adjusted courses run N 26°11' E 285.55,
// S 75°31' E 610.40, S 15°32' W 720.88, N 01°42' W 201.72 and N 53°04' W
// 648.04, and by coordinates the polygon holds 273 286.4 square feet, 6.274
// acres. The file keeps seven digits of each figure, so the report may
// differ from these in the last: within a hundredth of a foot and a minute.
TEST(Report, ATextbookTraverseWorkedByHand) {
  const Report r = report(surveyFile(textbookTraverse(), quadrants()),
                          {"--equate", "A=A2", "--adjust", "compass"});
  ASSERT_EQ(r.status, kExportOk) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> loop = block(r, "Loop A=A2");
  ASSERT_GE(loop.size(), 5u) << r.text;
  EXPECT_EQ(loop[0], "Loop A=A2: closed, 5 courses from station A");
  EXPECT_EQ(loop[1], "Perimeter: 2466.60 ft, horizontal");
  EXPECT_EQ(loop[3], "Precision: 1:1645");
  const std::vector<double> misclosure = numbersIn(loop[2]);
  ASSERT_EQ(misclosure.size(), 5u) << loop[2];
  EXPECT_NEAR(misclosure[0], 1.4989, 0.006);
  EXPECT_NEAR(misclosure[1] + misclosure[2] / 60, 1 + 27 / 60.0, 1.01 / 60) << loop[2];
  EXPECT_TRUE(loop[2].starts_with("Misclosure: 1.50 ft S 01°")) << loop[2];
  EXPECT_TRUE(loop[2].ends_with("' E; north -1.50 ft, east +0.04 ft")) << loop[2];
  const std::vector<double> area = numbersIn(loop[4]);
  ASSERT_EQ(area.size(), 3u) << loop[4];
  EXPECT_NEAR(area[0], 273286.4, 1);
  EXPECT_EQ(area[1], 6.274);

  // Each station as adjusted, on the line under its course.
  const std::vector<std::pair<std::string, std::vector<double>>> stations = {
      {"A       B ", {1256.2509, 1126.0014}},
      {"B       C ", {1103.5929, 1717.0017}},
      {"C       D ", {409.0205, 1524.0294}},
      {"D       E ", {610.6542, 1518.0456}},
      {"E       A2 ", {1000, 1000}}};
  for (const auto& [course, place] : stations) {
    const std::vector<std::string> lines = block(r, course);
    ASSERT_GE(lines.size(), 2u) << course;
    const std::vector<double> reached = numbersIn(lines[1]);
    ASSERT_EQ(reached.size(), 7u) << lines[1];
    EXPECT_NEAR(reached[3], place[0], 0.006) << lines[1];
    EXPECT_NEAR(reached[4], place[1], 0.006) << lines[1];
  }

  const std::vector<std::string> description = block(r, "Description");
  ASSERT_FALSE(description.empty()) << r.text;
  EXPECT_EQ(description.front(), "Description, of the courses as adjusted:");
  EXPECT_EQ(description.back(), "Basis of bearings: magnetic, as observed.");
  EXPECT_TRUE(description[1].starts_with("Beginning at station A (iron pin); thence N 26°11' E "))
      << description[1];
  const std::string text = joined(description);
  EXPECT_NE(text.find("feet to the point of beginning; containing 6.27 acres, more or less."),
            std::string::npos)
      << text;
  const std::vector<std::pair<double, double>> worked = {{26 + 11.03 / 60, 285.5536},
                                                         {104 + 28.99 / 60, 610.3981},
                                                         {195 + 31.61 / 60, 720.8808},
                                                         {358 + 18.01 / 60, 201.7225},
                                                         {306 + 55.64 / 60, 648.0443}};
  const std::vector<std::pair<double, double>> described = coursesIn(text);
  ASSERT_EQ(described.size(), worked.size()) << text;
  for (size_t i = 0; i < worked.size(); ++i) {
    EXPECT_NEAR(described[i].first, worked[i].first, 1.01 / 60) << i;
    EXPECT_NEAR(described[i].second, worked[i].second, 0.006) << i;
  }
}

// A square of 660 ft sides, walked either way, holds 10 acres exactly; the
// same with a planted misclosure of 3 ft north, unadjusted: the polygon as
// observed, closed by coordinates.
TEST(Report, TheFiguresOfLoopsWithAKnownAnswer) {
  const std::vector<Typed> square = {{"2", "1", "90", "660"},
                                     {"3", "2", "0", "660"},
                                     {"4", "3", "270", "660"},
                                     {"5", "4", "180", "660"}};
  for (const char* pair : {"1=5", "5=1"}) {
    const Report r = report(surveyFile(square, {}, "1"), {"--equate", pair});
    ASSERT_EQ(r.status, kExportOk) << r.err;
    EXPECT_TRUE(
        hasLine(r, "Area: 435600 sq ft, 10.000 acres, 4.0469 ha, of the polygon as observed"))
        << r.text;
    EXPECT_TRUE(hasLine(r, "Perimeter: 2640.00 ft, horizontal")) << r.text;
    // What single precision leaves of a closed figure is no misclosure.
    EXPECT_TRUE(hasLine(r, "Precision: exact")) << r.text;
    EXPECT_TRUE(hasLine(r, "Misclosure: 0.00 ft; north 0.00 ft, east 0.00 ft")) << r.text;
  }
  std::vector<Typed> short3 = square;
  short3[1].tape = "656.5";
  const Report r = report(surveyFile(short3, {}, "1"), {"--equate", "1=5"});
  EXPECT_TRUE(hasLine(r, "Misclosure: 3.50 ft S 00°00' E; north -3.50 ft, east 0.00 ft")) << r.text;
  EXPECT_TRUE(hasLine(r, "Precision: 1:753")) << r.text;  // 2636.5 / 3.5
  // 656.5 by 660 ft: the end falls short on the line of the first course.
  EXPECT_TRUE(hasLine(r, "Area: 433290 sq ft, 9.947 acres, 4.0254 ha, of the polygon as observed"))
      << r.text;
  EXPECT_FALSE(hasLine(r, "Vertical misclosure:")) << "the file has no inclinations";
}

// Two loops that share station C: A B C D back to A as A2, and from C by E,
// F and G back to C as C2 and on to D as D2.
std::vector<Typed> twoLoops() {
  return {{"B", "A", "45", "200"},   {"C", "B", "135", "210"}, {"D", "C", "225", "190"},
          {"A2", "D", "315", "206"}, {"E", "C", "90", "150"},  {"F", "E", "180", "160"},
          {"G", "F", "270", "151"},  {"C2", "G", "0", "158"},  {"D2", "G", "281", "136"}};
}

// The row of the program's table named `name`.
StationRow rowNamed(const ProgramState& state, const std::string& name) {
  for (int i = 0; i < state.stations.count(); ++i) {
    if (state.stations.row(i).name == name) return state.stations.row(i);
  }
  ADD_FAILURE() << "no row " << name;
  return {};
}

// The program's C spread runs over every row in table order, so on a loop
// that is not the whole table it leaves the pair's two names apart. The
// report says what is left, as the program's own C command leaves it;
// describes the courses from A to B, where they end; and gives the area of
// the polygon closed from B back to A.
TEST(Report, ALoopTheAdjustmentLeavesOpenEndsAtItsSecondName) {
  struct Case {
    std::string first;
    std::string second;
    std::vector<std::string> walk;  // from the first name to the second
  };
  const Case cases[] = {{"C", "C2", {"C", "E", "F", "G", "C2"}},
                        {"D", "D2", {"D", "C", "E", "F", "G", "D2"}}};
  for (const Case& c : cases) {
    const std::string pair = c.first + "=" + c.second;
    ProgramState state = surveyState(twoLoops());
    const std::string file = surveyFileText(state);
    testing::TestPlatform tp(c.first + "\n" + c.second + "\n\n\nN");
    closeLoop(state, tp.platform);
    const StationRow a = rowNamed(state, c.first);
    const StationRow b = rowNamed(state, c.second);
    const double gapNorth = b.north - a.north;
    const double gapEast = b.east - a.east;
    const double gap = std::hypot(gapNorth, gapEast);
    ASSERT_GT(gap, 0.1) << pair << ": the program closed it";
    double doubled = 0;  // the polygon of the walk, closed from B to A
    for (size_t i = 0; i < c.walk.size(); ++i) {
      const StationRow p = rowNamed(state, c.walk[i]);
      const StationRow q = rowNamed(state, c.walk[(i + 1) % c.walk.size()]);
      doubled += double(p.east) * q.north - double(q.east) * p.north;
    }
    const double acres = std::fabs(doubled) / 2 / 43560;

    const Report r = report(file, {"--equate", pair, "--adjust", "program"});
    ASSERT_EQ(r.status, kExportOk) << r.err;
    const std::string figures = squeezed(block(r, "Loop " + pair));
    const std::string left = "Misclosure left by the adjustment: ";
    const size_t at = figures.find(left);
    ASSERT_NE(at, std::string::npos) << figures;
    const std::vector<double> numbers = numbersIn(figures.substr(at + left.size(), 60));
    ASSERT_GE(numbers.size(), 5u) << figures;
    EXPECT_NEAR(numbers[0], gap, 0.006) << figures;
    EXPECT_NEAR(numbers[3], gapNorth, 0.006) << figures;
    EXPECT_NEAR(numbers[4], gapEast, 0.006) << figures;
    const std::string closedFrom =
        ", of the adjusted polygon, closed from station " + c.second + " to station " + c.first;
    EXPECT_NE(figures.find(closedFrom), std::string::npos) << figures;
    const size_t area = figures.find("Area: ");
    ASSERT_NE(area, std::string::npos) << figures;
    EXPECT_NEAR(numbersIn(figures.substr(area))[1], acres, 0.0006) << figures;

    const std::string description = squeezed(block(r, "Description"));
    EXPECT_EQ(description.find("point of beginning;"), std::string::npos) << description;
    EXPECT_NE(description.find("Beginning at station " + c.first + "; thence"), std::string::npos)
        << description;
    // Every station of the walk in order, the last with the gap.
    size_t from = 0;
    for (size_t i = 1; i < c.walk.size(); ++i) {
      from = description.find("feet to station " + c.walk[i], from);
      EXPECT_NE(from, std::string::npos) << c.walk[i] << " in " << description;
    }
    // The gap's bearing, to what single precision keeps of so short a
    // line at these coordinates (some 6e-5 ft each).
    const double azimuth = std::atan2(gapEast, gapNorth) * 180 / std::numbers::pi;
    const std::string ending = "feet to station " + c.second + ", " + feetText(gap) + " feet ";
    const size_t end = description.find(ending);
    ASSERT_NE(end, std::string::npos) << ending << "\n" << description;
    const std::string rest = description.substr(end + ending.size());
    const std::vector<std::pair<double, double>> bearing =
        coursesIn(rest.substr(0, rest.find(" of ")) + " 0 feet");
    ASSERT_FALSE(bearing.empty()) << rest;
    const double off = std::remainder(bearing[0].first - azimuth, 360.0);
    EXPECT_LT(std::fabs(off), 1 / 60.0 + 1e-4 / gap * 180 / std::numbers::pi) << rest;
    EXPECT_NE(rest.find(" of the point of beginning, where the adjustment leaves it; containing "),
              std::string::npos)
        << rest;
    EXPECT_NE(description.find("acres, more or less, in the polygon closed from station " +
                               c.second + " to the point of beginning."),
              std::string::npos)
        << description;
  }
  // The one loop of a table in its order is closed by the same rule: no gap.
  const Report closed = report(surveyFile(textbookTraverse(), quadrants()),
                               {"--equate", "A=A2", "--adjust", "program"});
  ASSERT_EQ(closed.status, kExportOk) << closed.err;
  EXPECT_EQ(closed.text.find("left by the adjustment"), std::string::npos) << closed.text;
  EXPECT_NE(joined(block(closed, "Description")).find("to the point of beginning; containing"),
            std::string::npos)
      << closed.text;
}

// A survey file whose header holds `declination` in place of the one the
// shots were reduced with: the setting changed and saved without a
// recalculation.
std::string withFileDeclination(std::string file, float declination) {
  const size_t start = file.find("\r\n", file.find("\r\n") + 2) + 2;
  return file.replace(start, file.find("\r\n", start) - start, numberText(declination));
}

// The text of a heading's label, its lines joined.
std::string labelled(const Report& r, const std::string& label) {
  std::string text;
  bool in = false;
  for (const std::string& l : r.lines) {
    if (in && !l.starts_with("             ")) break;
    if (in) {
      text += ' ';  // appended: g++ 12 misreads " " + ... at -O3 (-Wrestrict)
      text += l.substr(13);
    }
    if (!in && l.starts_with(label + ":")) {
      in = true;
      text = l.substr(13);
    }
  }
  return text;
}

// The bearings are on the basis the shots were reduced with, whatever the
// file's setting says now; the heading gives both where they differ.
TEST(Report, TheBasisOfBearingsIsTheDeclinationTheShotsWereReducedWith) {
  struct Case {
    float reducedWith;
    float inFile;
    const char* declination;
    const char* basis;
    const char* firstBearing;  // N26/12E less the declination used
  };
  const Case cases[] = {
      {0, 10, "10 in the file, but the shots were reduced with 0, so north is magnetic",
       "magnetic, as observed", "N 26°12' E"},
      {-10.5f, 0,
       "0 in the file, but the shots were reduced with -10.5, so north is true (the needle "
       "points 10°30' east of it)",
       "true, with a declination of 10°30' E", "N 36°42' E"},
      {3, 3, "3, so north is true (the needle points 3°00' west of it)",
       "true, with a declination of 3°00' W", "N 23°12' E"},
  };
  for (const Case& c : cases) {
    InstrumentSettings settings = quadrants();
    settings.declination = c.reducedWith;
    const Report r = report(withFileDeclination(surveyFile(textbookTraverse(), settings), c.inFile),
                            {"--equate", "A=A2"});
    ASSERT_EQ(r.status, kExportOk) << r.err;
    EXPECT_EQ(r.err, "") << "every shot gives its deltas under the declination found";
    EXPECT_EQ(labelled(r, "Declination"), c.declination) << r.text;
    EXPECT_EQ(labelled(r, "Bearings"), c.basis) << r.text;
    EXPECT_NE(r.text.find("Basis of bearings: " + std::string(c.basis) + "."), std::string::npos)
        << r.text;
    // The courses' bearings are the readings less the declination used.
    const std::vector<std::string> course = block(r, "A       B ");
    ASSERT_FALSE(course.empty()) << r.text;
    EXPECT_NE(course[0].find(c.firstBearing), std::string::npos) << course[0];
  }
}

}  // namespace
}  // namespace travero

namespace travero {
namespace {

// The hints of a report, one an item, their lines joined.
std::vector<std::string> hintsOf(const Report& r) {
  std::vector<std::string> items;
  for (const std::string& line : block(r, "Blunder hints")) {
    if (line.size() > 4 && line[2] >= '1' && line[2] <= '9' && line[3] == '.') {
      items.push_back(line.substr(5));
    } else if (!items.empty()) {
      items.back() += ' ';
      items.back() += line.substr(line.find_first_not_of(' '));
    }
  }
  return items;
}

// The textbook traverse with one reading changed.
std::vector<Typed> withReading(size_t course, const std::string& compass, const std::string& tape) {
  std::vector<Typed> shots = textbookTraverse();
  if (!compass.empty()) shots[course].compass = compass;
  if (!tape.empty()) shots[course].tape = tape;
  return shots;
}

// A planted blunder is found and named likely; what a hand compass and
// tape leave is named nothing.
TEST(Report, BlunderHintsFindAPlantedBlunder) {
  struct Case {
    const char* what;
    std::vector<Typed> shots;
    std::string first;  // how the best hint begins
  };
  const Case cases[] = {
      {"a tape length dropped", withReading(2, "", "621.3"),
       "tape from C to D, 621.30 ft, as 719.87 ft (+98.57): then 1:5639; likely"},
      {"a bearing read off the wrong end of the needle", withReading(1, "N75/29W", ""),
       "bearing from B to C, N 75°29' W, as S 75°37' E (179°52' clockwise): then 1:6011; "
       "likely"},
      {"E for W", withReading(0, "N26/12W", ""),
       "bearing from A to B, N 26°12' W, as N 26°04' E (52°16' clockwise): then 1:1856; likely"},
      {"S for N", withReading(4, "S53/6W", ""), "bearing from E to A2, S 53°06' W, as N 53°"},
      {"transposed digits", withReading(2, "S51/31W", ""),
       "bearing from C to D, S 51°31' W, as S 15°"},
  };
  for (const Case& c : cases) {
    const Report r = report(surveyFile(c.shots, quadrants()), {"--equate", "A=A2"});
    ASSERT_EQ(r.status, kExportOk) << r.err;
    const std::vector<std::string> hints = hintsOf(r);
    ASSERT_EQ(hints.size(), 3u) << c.what << "\n" << r.text;
    EXPECT_EQ(block(r, "Blunder hints")[0],
              "Blunder hints: the single readings whose change would close it best")
        << c.what;
    EXPECT_TRUE(hints[0].starts_with(c.first)) << c.what << ": " << hints[0];
    EXPECT_TRUE(hints[0].ends_with("; likely")) << c.what << ": " << hints[0];
    EXPECT_EQ(joined(hints).find("None of them"), std::string::npos) << c.what;
    EXPECT_EQ(hints[1].find("likely"), std::string::npos) << c.what;
  }
}

TEST(Report, BlunderHintsNameNothingInAnHonestLoop) {
  // Half a degree and a few tenths off on every course: 1:1645 becomes
  // about 1:200, better than 1:100, and no hint is given at all.
  const std::vector<Typed> careful = {{"B", "A", "N26/42E", "285.9"},
                                      {"C", "B", "S75/59E", "610.1"},
                                      {"D", "C", "S15/1W", "722.0"},
                                      {"E", "D", "N2/12W", "201.2"},
                                      {"A2", "E", "N52/36W", "648.5"}};
  Report r = report(surveyFile(careful, quadrants()), {"--equate", "A=A2"});
  ASSERT_EQ(r.status, kExportOk) << r.err;
  EXPECT_TRUE(block(r, "Blunder hints").empty()) << r.text;
  // A degree and a half off everywhere, the tapes sloppy: worse than 1:100,
  // so the hints are listed, but no single reading explains it.
  const std::vector<Typed> hurried = {{"B", "A", "N27/21E", "284.4"},
                                      {"C", "B", "S74/31E", "613.4"},
                                      {"D", "C", "S14/22W", "717.2"},
                                      {"E", "D", "N0/43W", "201.7"},
                                      {"A2", "E", "N54/12W", "645.9"}};
  r = report(surveyFile(hurried, quadrants()), {"--equate", "A=A2"});
  const std::vector<std::string> hints = block(r, "Blunder hints");
  ASSERT_FALSE(hints.empty()) << r.text;
  EXPECT_EQ(hints.back(), "  None of them stands out as the blunder.");
  EXPECT_EQ(hintsOf(r).size(), 3u) << r.text;
  EXPECT_EQ(joined(hints).find("likely"), std::string::npos) << r.text;
}

}  // namespace
}  // namespace travero

namespace travero {
namespace {

bool validUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// Long names, long remarks, figures beyond the columns, code page 437 bytes
// and control characters: every line still fits, in UTF-8, and nothing
// reaches a printer or a terminal as a control.
TEST(Report, EveryLineFitsInUtf8WithNoControlCharacter) {
  const std::string longName = "corner-of-the-north-pasture-by-the-gate";
  SurveyBuilder b;
  b.fix(longName, 1e7f, -1e7f, "pin \x1b]0;title\x07 in \x82tang, " + std::string(200, 'x'))
      .leg("B\tB", longName, 4e6f, 3e6f, 0,
           "a remark of many words that go on and on " + std::string(30, 'y') + " and on")
      .leg("C", "B\tB", -4e6f, 1, 0, "")
      .leg("A2", "C", 1, -3e6f);
  const std::string file = testing::surveyText(b.rows, SurveyHeader{"", {}});
  for (const char* rule : {"none", "compass"}) {
    const Report r = report(file, {"--equate", longName + "=A2", "--adjust", rule});
    ASSERT_EQ(r.status, kExportOk) << r.err;
    EXPECT_TRUE(validUtf8(r.text));
    for (const std::string& line : r.lines) {
      EXPECT_LE(textWidth(line), kPlainWidth) << line;
      for (char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << line;
    }
    EXPECT_NE(r.text.find("pin \uFFFD]0;title\uFFFD in"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("\u00E9tang"), std::string::npos) << "code page 437 0x82";
    EXPECT_NE(r.text.find("Beginning at station " + longName), std::string::npos) << r.text;
  }
}

// Where a figure has no meaning the report says so instead of dividing by
// 0: a loop without length, heights of a traverse between points whose
// heights nobody gave.
TEST(Report, SaysWhatItCannotCompute) {
  SurveyBuilder b;
  b.fix("K1", 0, 0).fix("K2", 5, 0).leg("P", "K1", 0, 0, 0).leg("Q", "P", 0, 0, 0);
  b.rows.back().clino = 10;  // no horizontal length: a plumbed shot
  b.rows.back().tape = 20;
  Report r = report(testing::surveyText(b.rows, SurveyHeader{"", {}}),
                    {"--equate", "P=K1", "--equate", "K2=Q"});
  ASSERT_EQ(r.status, kExportOk) << r.err;
  EXPECT_TRUE(hasLine(r, "Loop P=K1: closed, 1 course from station K1")) << r.text;
  EXPECT_TRUE(hasLine(r, "Precision: none: the loop has no length to divide by its misclosure"))
      << r.text;
  EXPECT_TRUE(hasLine(r,
                      "Traverse K2=Q: between known points, 2 courses from station K1 to "
                      "station K2"))
      << r.text;
  EXPECT_TRUE(hasLine(r, "Misclosure: 5.00 ft S 00°00' E; north -5.00 ft, east 0.00 ft")) << r.text;
  EXPECT_TRUE(hasLine(r, "Vertical misclosure: not known without an --elevation for K1 and for K2"))
      << r.text;
  // The compass rule takes every pair at once: the traverse that it cannot
  // adjust leaves the loop undescribed too.
  EXPECT_EQ(block(r, "Description"),
            (std::vector<std::string>{
                "Description: none, since --equate K2=Q has no course of any length to spread",
                "its misclosure of 5.00 ft over."}))
      << r.text;
}

// The heading tells the settings the file holds; a backsight more than a
// degree from its foresight is flagged, whatever the notation it was typed
// in.
TEST(Report, TellsTheSettingsAndFlagsBacksights) {
  InstrumentSettings settings = quadrants();
  settings.backsightInUse = 1;
  settings.declination = -10.5f;
  settings.tapeFactor = kFeetPerMeter;
  settings.clinoMode = 1;
  const std::vector<Typed> shots = {{"B", "A", "N26/12E", "87", "+2", "S26/42W"},
                                    {"C", "B", "S75/29E", "186", "-1", "N77/0W"},
                                    {"A2", "B", "S10W", "60", "0", "N10E"}};
  const Report r =
      report(surveyFile(shots, settings), {"--equate", "A=A2", "--date", "2024-05-12"});
  ASSERT_EQ(r.status, kExportOk) << r.err;
  const std::vector<std::string> heading = {"Closure report of LOT.TRV",
                                            "Preliminary survey, not a boundary survey"};
  EXPECT_EQ(std::vector<std::string>(r.lines.begin(), r.lines.begin() + 2), heading);
  for (const char* line :
       {"Date:        2024-05-12",
        "Declination: -10.5, so north is true (the needle points 10°30' east of it)",
        "Tape:        meters, shown here in feet", "Clinometer:  degrees", "Backsights:  recorded",
        "Adjustment:  none: the courses as observed",
        "Bearings:    true, with a declination of 10°30' E on 2024-05-12"}) {
    EXPECT_TRUE(hasLine(r, line)) << line << "\n" << r.text;
  }
  // Under each course, the backsight less the foresight less 180 degrees.
  const std::vector<std::string> b = block(r, "A       B ");
  ASSERT_GE(b.size(), 6u) << r.text;
  EXPECT_TRUE(b[1].ends_with(" +0°30'")) << b[1];
  EXPECT_TRUE(b[3].ends_with(" -1°31'!")) << b[3];
  EXPECT_TRUE(b[5].ends_with(" +0°00'")) << b[5];
  EXPECT_NE(r.text.find("Basis of bearings: true, with a declination of 10°30' E on 2024-05-12."),
            std::string::npos)
      << r.text;
}

}  // namespace
}  // namespace travero
