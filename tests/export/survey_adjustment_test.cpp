// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/adjust/survey_adjustment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "closure/loop_closure.h"
#include "export/elevations.h"
#include "export/export_program.h"
#include "export/shot_legs.h"
#include "export/survey_input.h"
#include "export/text/number_format.h"
#include "export_fixture.h"
#include "review/recalculation.h"
#include "support/test_platform.h"

namespace travero {
namespace {

using testing::SurveyBuilder;
using Pairs = std::vector<std::pair<std::string, std::string>>;

ExportSurvey surveyOf(const std::vector<StationRecord>& rows, const Pairs& pairs,
                      const SurveyHeader& header = SurveyHeader{"", {}}) {
  ExportSurvey survey = buildExportSurvey(header, StationRows(rows.begin(), rows.end()));
  survey.reduction = deriveLegs(survey.stations, header.settings.declination);
  deriveElevations(survey.stations, {});
  for (const auto& [first, second] : pairs) {
    survey.equates.push_back({survey.find(first), survey.find(second)});
  }
  return survey;
}

struct Closed {
  Status status;
  SurveyClosure closure;
};

Closed closeWith(ExportSurvey& survey, Adjustment adjustment) {
  Closed c;
  c.status = closeSurvey({adjustment, true, {}}, survey, c.closure);
  return c;
}

// Least squares written out plainly, to hold the sparse solver to: an
// unknown a station that is not assigned (the second name of a pair stands
// for the first), an equation x_to - x_from = delta of weight 1/length a
// shot, the normal equations solved by Gaussian elimination.
std::vector<PlanePoint> denseLeastSquares(const ExportSurvey& survey) {
  const size_t count = survey.stations.size();
  std::vector<int> same(count);
  for (size_t i = 0; i < count; ++i) same[i] = static_cast<int>(i);
  // A pair stands for its assigned station, if it has one.
  for (const Equate& e : survey.equates) {
    const bool secondFixed =
        survey.stations[static_cast<size_t>(e.second)].kind == StationKind::kAssigned;
    if (secondFixed) {
      same[static_cast<size_t>(e.first)] = e.second;
    } else {
      same[static_cast<size_t>(e.second)] = e.first;
    }
  }
  auto point = [&](int row) {
    while (same[static_cast<size_t>(row)] != row) row = same[static_cast<size_t>(row)];
    return row;
  };
  std::vector<int> unknown(count, -1);
  int n = 0;
  for (size_t i = 0; i < count; ++i) {
    const int p = point(static_cast<int>(i));
    if (survey.stations[static_cast<size_t>(p)].kind != StationKind::kAssigned &&
        unknown[static_cast<size_t>(p)] < 0) {
      unknown[static_cast<size_t>(p)] = n++;
    }
  }
  const size_t size = static_cast<size_t>(n);
  std::vector<std::vector<double>> a(size, std::vector<double>(size + 2, 0));
  for (size_t i = 0; i < count; ++i) {
    const ExportStation& s = survey.stations[i];
    if (s.kind != StationKind::kShot) continue;
    const StationRecord& r = survey.records[i];
    const double d[2] = {r.deltaNorth, r.deltaEast};
    const double w = 1 / std::hypot(d[0], d[1]);
    const int from = point(s.fromRow);
    const int to = point(static_cast<int>(i));
    const int f = unknown[static_cast<size_t>(from)];
    const int t = unknown[static_cast<size_t>(to)];
    const ExportStation& fs = survey.stations[static_cast<size_t>(from)];
    const ExportStation& ts = survey.stations[static_cast<size_t>(to)];
    const double fixedFrom[2] = {fs.north, fs.east};
    const double fixedTo[2] = {ts.north, ts.east};
    for (size_t c = 0; c < 2; ++c) {
      if (t >= 0) a[size_t(t)][size + c] += w * (d[c] + (f < 0 ? fixedFrom[c] : 0));
      if (f >= 0) a[size_t(f)][size + c] -= w * (d[c] - (t < 0 ? fixedTo[c] : 0));
    }
    if (t >= 0) a[size_t(t)][size_t(t)] += w;
    if (f >= 0) a[size_t(f)][size_t(f)] += w;
    if (t >= 0 && f >= 0) {
      a[size_t(t)][size_t(f)] -= w;
      a[size_t(f)][size_t(t)] -= w;
    }
  }
  for (size_t k = 0; k < size; ++k) {
    size_t pivot = k;
    for (size_t i = k + 1; i < size; ++i) {
      if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) pivot = i;
    }
    std::swap(a[k], a[pivot]);
    for (size_t i = 0; i < size; ++i) {
      if (i == k) continue;
      const double factor = a[i][k] / a[k][k];
      for (size_t j = k; j < size + 2; ++j) a[i][j] -= factor * a[k][j];
    }
  }
  std::vector<PlanePoint> places(count);
  for (size_t i = 0; i < count; ++i) {
    const int p = point(static_cast<int>(i));
    const int u = unknown[static_cast<size_t>(p)];
    const ExportStation& s = survey.stations[static_cast<size_t>(p)];
    places[i] = u < 0 ? PlanePoint{s.north, s.east}
                      : PlanePoint{a[size_t(u)][size] / a[size_t(u)][size_t(u)],
                                   a[size_t(u)][size + 1] / a[size_t(u)][size_t(u)]};
  }
  return places;
}

// A loop of four courses with whole-foot latitudes and departures that
// misses by 10 ft east: perimeter 500 + 340 + 500 + 510 = 1850 ft.
SurveyBuilder squareLoop() {
  SurveyBuilder b;
  b.fix("A", 1000, 1000, "iron pin")
      .leg("B", "A", 400, 300, 0, "oak")
      .leg("C", "B", -160, 300, 0, "stone")
      .leg("D", "C", -480, -140, 0, "post")
      .leg("A2", "D", 240, -450, 0, "back at the pin");
  return b;
}

void expectPlaces(const std::vector<PlanePoint>& got, const std::vector<PlanePoint>& wanted,
                  double within, const std::string& what) {
  ASSERT_EQ(got.size(), wanted.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].north, wanted[i].north, within) << what << ", row " << i;
    EXPECT_NEAR(got[i].east, wanted[i].east, within) << what << ", row " << i;
  }
}

// Every network is adjusted as the plain least squares adjusts it: single
// loops, loops that share courses, traverses between known points, spurs,
// pairs named either way round.
TEST(SurveyAdjustment, CompassIsTheLeastSquaresOfEveryPairAtOnce) {
  struct Case {
    const char* what;
    SurveyBuilder survey;
    Pairs pairs;
  };
  const Case cases[] = {
      {"one loop", squareLoop(), {{"A", "A2"}}},
      {"one loop named the other way round", squareLoop(), {{"A2", "A"}}},
      {"two loops that share the courses from A to B and on",
       SurveyBuilder()
           .fix("A", 0, 0)
           .leg("B", "A", 300, 400.5f)
           .leg("C", "B", -100.2f, 300)
           .leg("A2", "C", -199.5f, -700.9f)
           .leg("D", "B", 200, 150)
           .leg("C2", "D", -300.3f, 149.7f),
       {{"A", "A2"}, {"C", "C2"}}},
      {"a traverse between known points",
       SurveyBuilder()
           .fix("K1", 1000, 1000)
           .fix("K2", 1000, 2000)
           .leg("P1", "K1", 200.3f, 300)
           .leg("P2", "P1", -150, 400.2f)
           .leg("K2b", "P2", -50.1f, 299.6f),
       {{"K2", "K2b"}}},
      {"a loop with spurs off it",
       squareLoop().leg("S", "B", 50, -20).leg("T", "S", 10, 10),
       {{"A", "A2"}}},
      {"a loop that closes on a station far from the assigned one",
       SurveyBuilder()
           .fix("A", 0, 0)
           .leg("B", "A", 100, 0)
           .leg("C", "B", 0, 200)
           .leg("D", "C", -100.4f, 0)
           .leg("B2", "D", 0, -199.2f)
           .leg("E", "B", 50, -50)
           .leg("F", "E", -49, -51.3f),
       {{"B", "B2"}, {"A", "F"}}},
  };
  for (const Case& c : cases) {
    ExportSurvey survey = surveyOf(c.survey.rows, c.pairs);
    const std::vector<PlanePoint> wanted = denseLeastSquares(survey);
    const Closed closed = closeWith(survey, Adjustment::kCompass);
    ASSERT_TRUE(closed.status.ok()) << c.what << ": " << closed.status.message();
    expectPlaces(closed.closure.adjusted, wanted, 1e-6, c.what);
    // And every format is given them, to the ten-thousandth of a foot.
    for (size_t i = 0; i < survey.stations.size(); ++i) {
      EXPECT_NEAR(survey.stations[i].north, wanted[i].north, 0.5e-4 + 1e-6) << c.what;
      EXPECT_NEAR(survey.stations[i].east, wanted[i].east, 0.5e-4 + 1e-6) << c.what;
    }
  }
}

// The textbook rules for one loop: compass corrections in proportion to
// the course's length, transit ones to its latitude and departure. The
// loop misses by 0 ft north, +10 ft east.
TEST(SurveyAdjustment, OneLoopFollowsTheCompassAndTransitRules) {
  const double lengths[] = {500, 340, 500, 510};
  const double latitudes[] = {400, -160, -480, 240};
  const double departures[] = {300, 300, -140, -450};
  const double perimeter = 1850;
  const double sumDepartures = 300 + 300 + 140 + 450;
  for (const Pairs& pairs : {Pairs{{"A", "A2"}}, Pairs{{"A2", "A"}}}) {
    for (Adjustment adjustment : {Adjustment::kCompass, Adjustment::kTransit}) {
      ExportSurvey survey = surveyOf(squareLoop().rows, pairs);
      const Closed closed = closeWith(survey, adjustment);
      ASSERT_TRUE(closed.status.ok()) << closed.status.message();
      std::vector<PlanePoint> wanted{{1000, 1000}};
      for (size_t i = 0; i < 4; ++i) {
        const double share = adjustment == Adjustment::kCompass
                                 ? lengths[i] / perimeter
                                 : std::fabs(departures[i]) / sumDepartures;
        wanted.push_back(
            {wanted.back().north + latitudes[i], wanted.back().east + departures[i] - 10 * share});
      }
      expectPlaces(closed.closure.adjusted, wanted, 1e-9, std::string(adjustmentName(adjustment)));
      EXPECT_NEAR(closed.closure.adjusted[4].east, 1000, 1e-9);
    }
  }
}

// Off the loop a spur moves with its FROM station; a shot of no length
// takes no correction, and the rest of the loop takes it all.
TEST(SurveyAdjustment, SpursMoveWithTheirStationAndShotsOfNoLengthStay) {
  for (Adjustment adjustment : {Adjustment::kCompass, Adjustment::kTransit}) {
    const std::string what(adjustmentName(adjustment));
    SurveyBuilder b = squareLoop();
    b.leg("S", "B", 50, -20).leg("Bz", "C", 0, 0).leg("T", "Bz", 10, 10);
    ExportSurvey survey = surveyOf(b.rows, {{"A", "A2"}});
    const Closed closed = closeWith(survey, adjustment);
    ASSERT_TRUE(closed.status.ok()) << closed.status.message();
    const std::vector<PlanePoint>& at = closed.closure.adjusted;
    EXPECT_NEAR(at[5].north - at[1].north, 50, 1e-9) << what;
    EXPECT_NEAR(at[5].east - at[1].east, -20, 1e-9) << what;
    EXPECT_NEAR(at[6].north, at[2].north, 1e-9) << what;
    EXPECT_NEAR(at[6].east, at[2].east, 1e-9) << what;
    EXPECT_NEAR(at[7].east - at[6].east, 10, 1e-9) << what;
  }
  // A loop with a course of no length in it: the compass rule over the
  // other four.
  SurveyBuilder b;
  b.fix("A", 0, 0)
      .leg("B", "A", 400, 300)
      .leg("B1", "B", 0, 0)
      .leg("C", "B1", -160, 300)
      .leg("D", "C", -480, -140)
      .leg("A2", "D", 240, -450);
  ExportSurvey survey = surveyOf(b.rows, {{"A", "A2"}});
  const Closed closed = closeWith(survey, Adjustment::kCompass);
  ASSERT_TRUE(closed.status.ok()) << closed.status.message();
  EXPECT_NEAR(closed.closure.adjusted[2].east, closed.closure.adjusted[1].east, 1e-9);
  EXPECT_NEAR(closed.closure.adjusted[1].east, 300 - 10 * 500 / 1850.0, 1e-9);
}

// Heights close by the compass rule where the file has inclinations, in
// proportion to each course's horizontal length.
TEST(SurveyAdjustment, HeightsCloseByTheCompassRule) {
  SurveyBuilder b;
  b.fix("A", 0, 0)
      .leg("B", "A", 300, 400, 5)
      .leg("C", "B", 0, -400, -2)
      .leg("A2", "C", -300, 0, -3);
  for (Adjustment adjustment : {Adjustment::kCompass, Adjustment::kTransit, Adjustment::kProgram}) {
    ExportSurvey survey = surveyOf(b.rows, {{"A", "A2"}});
    const double rises[] = {b.rows[1].tape * std::sin(5 * std::numbers::pi / 180),
                            b.rows[2].tape * std::sin(-2 * std::numbers::pi / 180),
                            b.rows[3].tape * std::sin(-3 * std::numbers::pi / 180)};
    const double lengths[] = {500, 400, 300};
    const double misclosure = rises[0] + rises[1] + rises[2];
    const Closed closed = closeWith(survey, adjustment);
    ASSERT_TRUE(closed.status.ok()) << closed.status.message();
    ASSERT_TRUE(closed.closure.loops[0].verticalMisclosure);
    EXPECT_NEAR(*closed.closure.loops[0].verticalMisclosure, misclosure, 1e-4);
    double height = 0;
    for (size_t i = 0; i < 3; ++i) {
      height += rises[i] - misclosure * lengths[i] / 1200;
      EXPECT_NEAR(closed.closure.adjustedElevations[i + 1], height, 1e-4) << i;
      EXPECT_NEAR(survey.stations[i + 1].elevation, height, 1e-4) << i;
    }
  }
  // A traverse onto a known point whose height nobody gave ties no height:
  // its last shot rises from B as observed, while the loop still closes.
  SurveyBuilder withTraverse = b;
  withTraverse.fix("K", 0, 900).leg("Kb", "B", -300, 500, 4);
  ExportSurvey survey = surveyOf(withTraverse.rows, {{"A", "A2"}, {"K", "Kb"}});
  const Closed closed = closeWith(survey, Adjustment::kCompass);
  ASSERT_TRUE(closed.status.ok()) << closed.status.message();
  EXPECT_FALSE(closed.closure.loops[1].verticalMisclosure);
  const std::vector<double>& heights = closed.closure.adjustedElevations;
  EXPECT_NEAR(heights[3], 0, 1e-4);
  EXPECT_NEAR(heights[5] - heights[1], shotRise(survey.stations[5]), 1e-4);
}

// The program's C command run on the same file, read and recalculated,
// moves every row to the very figures the exporter gives. The rows are out
// of the loop's order (a second assigned station first, a spur inside);
// the recalculation reduces their readings again in full single precision,
// as the exporter does for this rule, not from the file's seven digits of
// their deltas.
TEST(SurveyAdjustment, ProgramGivesWhatTheCCommandWouldHaveSaved) {
  SurveyBuilder b;
  b.fix("K", 50, -25)
      .fix("A", 1000, 1000)
      .leg("B", "A", 400.25f, 300.5f)
      .leg("S", "B", 12.125f, -30.75f)
      .leg("C", "B", -160.5f, 299.75f)
      .leg("D", "C", -479.625f, -140.25f)
      .leg("A2", "D", 242.5f, -452.375f);
  const SurveyHeader header{"", {}};
  testing::TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(b.rows, header));
  SurveyInput read;  // the file as R reads it
  ASSERT_TRUE(readSurveyInput(dir.file("s.TRV"), read).ok());
  ProgramState state = testing::surveyOf({read.records.begin(), read.records.end()});
  testing::TestPlatform tp("A\nA2\n\n\nN");
  recalculate(state, tp.console, 0, state.stations.count() - 1);
  closeLoop(state, tp.platform);

  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(
      runExport({"--format", "csv", "--adjust", "program", "--equate", "A=A2", dir.file("s.TRV")},
                out, err),
      kExportOk)
      << err.str();
  std::istringstream csv(out.str());
  std::string line;
  std::getline(csv, line);
  for (int i = 0; std::getline(csv, line); ++i) {
    const StationRow r = state.stations.row(i);
    const std::string place = "," + shortestText(r.north) + "," + shortestText(r.east) + ",";
    EXPECT_NE(line.find(place), std::string::npos) << line << " wants " << place;
    // And the spread moved it: this is no copy of the file.
    EXPECT_TRUE(r.north != b.rows[static_cast<size_t>(i)].north || i < 3) << i;
  }
  EXPECT_EQ(state.stations.count(), 7);
}

// The compass and transit rules work in double precision; the points
// written are kept to a ten-thousandth of a foot, so that the station
// that closes the loop on the pin at 100, 100 is written there (not at
// 99.99999999999994) and no figure carries the arithmetic's noise.
TEST(SurveyAdjustment, AdjustedPointsAreWrittenToATenThousandthOfAFoot) {
  SurveyBuilder b;
  b.fix("1", 100, 100)
      .leg("2", "1", 402.4808f, 85.6601f)
      .leg("3", "2", 52.0887f, 260.071f)
      .leg("4", "3", -122.5464f, 204.0642f)
      .leg("5", "4", -316.0534f, 22.1371f)
      .leg("6", "5", -87.35998f, -177.9499f)
      .leg("7", "6", 71.6403f, -393.2325f);
  testing::TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(b.rows, SurveyHeader{"", {}}));
  struct Case {
    const char* format;
    size_t north;  // the field of the north, the east's the next
    bool header;
  };
  const std::regex tenThousandths("-?[0-9]+(\\.[0-9]{1,4})?");
  for (const char* rule : {"compass", "transit"}) {
    for (const Case& c : {Case{"csv", 5, true}, Case{"pnezd", 1, false}}) {
      const std::string what = std::string(c.format) + " by " + rule;
      std::ostringstream out;
      std::ostringstream err;
      ASSERT_EQ(
          runExport({"--format", c.format, "--adjust", rule, "--equate", "1=7", dir.file("s.TRV")},
                    out, err),
          kExportOk)
          << err.str();
      std::istringstream lines(out.str());
      std::string line;
      if (c.header) std::getline(lines, line);
      std::vector<std::string> fields;
      for (int row = 0; std::getline(lines, line); ++row) {
        fields.clear();
        std::istringstream split(line.substr(0, line.find('\r')));
        for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
        ASSERT_GT(fields.size(), c.north + 1) << what << ": " << line;
        for (size_t f : {c.north, c.north + 1}) {
          EXPECT_TRUE(std::regex_match(fields[f], tenThousandths)) << what << ": " << line;
        }
        // The loop moved: the spread is no copy of the file.
        if (row > 0 && row < 6) {
          EXPECT_NE(fields[c.north], shortestText(b.rows[size_t(row)].north)) << what;
        }
      }
      ASSERT_GT(fields.size(), c.north + 1) << what;
      EXPECT_EQ(fields[c.north] + "," + fields[c.north + 1], "100,100") << what;
    }
  }
}

// The figures of each loop: perimeter, misclosure, precision and area
// (observed with none, adjusted otherwise), a traverse without an area.
TEST(SurveyAdjustment, LoopsHaveTheirFigures) {
  SurveyBuilder b = squareLoop();
  b.fix("K2", 1000, 1500).leg("Kb", "B", -400, 210);
  ExportSurvey survey = surveyOf(b.rows, {{"A", "A2"}, {"K2", "Kb"}});
  Closed closed = closeWith(survey, Adjustment::kNone);
  ASSERT_TRUE(closed.status.ok()) << closed.status.message();
  ASSERT_EQ(closed.closure.loops.size(), 2u);
  const LoopClosure& loop = closed.closure.loops[0];
  EXPECT_TRUE(loop.closed);
  EXPECT_EQ(loop.start, 0);
  EXPECT_EQ(loop.courses.size(), 4u);
  EXPECT_NEAR(loop.perimeter, 1850, 1e-9);
  EXPECT_NEAR(loop.misclosure.north, 0, 1e-9);
  EXPECT_NEAR(loop.misclosure.east, 10, 1e-9);
  EXPECT_NEAR(loop.misclosureBearing, 90, 1e-9);
  EXPECT_EQ(loop.precision.kind, PrecisionKind::kRatio);
  EXPECT_NEAR(loop.precision.ratio, 185, 1e-9);
  // The observed polygon A B C D A2 at (north, east) (1000, 1000), (1400,
  // 1300), (1240, 1600), (760, 1460), (1000, 1010), closed by coordinates:
  // east(i) times north(i+1) less east(i+1) times north(i), round the
  // polygon, is 100 000 - 628 000 - 594 400 + 692 400 + 10 000 = -420 000,
  // and the area half of its size.
  ASSERT_TRUE(loop.area);
  EXPECT_NEAR(*loop.area, 210000, 1e-6);
  // The traverse from A through B to K2: misses by 0 north, 10 east.
  const LoopClosure& traverse = closed.closure.loops[1];
  EXPECT_FALSE(traverse.closed);
  EXPECT_EQ(traverse.start, 0);
  EXPECT_EQ(traverse.end, 5);
  EXPECT_EQ(traverse.courses.size(), 2u);
  EXPECT_NEAR(traverse.misclosure.east, 10, 1e-9);
  EXPECT_FALSE(traverse.area);
}

}  // namespace
}  // namespace travero
