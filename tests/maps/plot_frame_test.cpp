// SPDX-License-Identifier: GPL-2.0-or-later
#include "maps/plot_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace travero {
namespace {

using testing::station;
using testing::surveyOf;

// An assigned station at the origin and one shot 100 feet north and east.
ProgramState squareSurvey() {
  return surveyOf({station("A", "A", 0, 0), station("B", "A", 100, 100)});
}

TEST(ComputeExtents, AlwaysHoldTheOrigin) {
  PlotFrame frame;
  // Both stations lie well north and east of the origin, so the minimums of 0 can only come from
  // the origin itself.
  ProgramState far = surveyOf({station("A", "A", 500, 500), station("B", "A", 600, 700)});
  computeExtents(far.stations, frame);
  EXPECT_EQ(frame.maxNorth, 600);
  EXPECT_EQ(frame.minNorth, 0);
  EXPECT_EQ(frame.maxEast, 700);
  EXPECT_EQ(frame.minEast, 0);

  ProgramState mixed = surveyOf({station("A", "A", -5, 3), station("B", "A", 2, -8)});
  // The frame still holds the first survey's extents. A maximum north of 2 after 600 shows that
  // they are computed afresh and not merely widened.
  computeExtents(mixed.stations, frame);
  EXPECT_EQ(frame.maxNorth, 2);
  EXPECT_EQ(frame.minNorth, -5);
  EXPECT_EQ(frame.maxEast, 3);
  EXPECT_EQ(frame.minEast, -8);

  // Rows past those in use are never seen.
  mixed.stations.erase(1);
  // Only A at -5, 3 is left. The east minimum goes back from -8 to 0 and the north maximum from 2
  // to 0, both again the origin's.
  computeExtents(mixed.stations, frame);
  EXPECT_EQ(frame.minEast, 0);
  EXPECT_EQ(frame.maxNorth, 0);
}

// One dialogue and the frame it must produce. The keys answer, in order, whether to set a scale,
// whether to use the topo scale, the N-S size if topo is declined, and whether to print. An nsSize
// of 0 stands for the automatic fit.
struct ScaleCase {
  const char* what;
  std::string keys;
  float nsSize;
  float plotScale;
  bool toPrinter;
};

TEST(AskPlotScale, TakesTheScaleAndPrinterAndFits) {
  // For 100 feet each way the limits are 198 / 100 north-south and 338 / 100 east-west. The
  // smaller one has to govern or the map would run off the other axis.
  const float fit = 198.0f / 100;  // the north-south ratio is the smaller
  // A chosen size gives a scale of 200 / size, so 500 gives 0.4. It is refused when that exceeds
  // the fit: 50 gives 4 against 1.98. A size of -100 gives -2, which is below the fit and so
  // passes. Enter means no for setting a scale and for the printer, but yes for the topo scale.
  const ScaleCase cases[] = {
      {"automatic fit", "NN", 0, fit, false},
      {"Enter is no", "\r\r", 0, fit, false},
      {"topo scale by default", "Y\rY", 11050, 200 / 11050.0f, true},
      {"typed N-S size", "yN500\nN", 500, 0.4f, false},
      {"typed 0 is the automatic fit", "YN0\nN", 0, fit, false},
      {"negative size passes", "YN-100\nN", -100, -2, false},
      {"too small, then asked again", "YN50\nNNN", 0, fit, false},
  };
  for (const ScaleCase& c : cases) {
    ProgramState state = squareSurvey();
    testing::TestPlatform tp(c.keys);
    PlotFrame frame;
    ASSERT_TRUE(askPlotScale(state, tp.console, frame)) << c.what;
    EXPECT_EQ(frame.nsSize, c.nsSize) << c.what;
    // The fit is kept in the frame even when a typed size or the topo scale decides plotScale,
    // since the refusal is measured against it.
    EXPECT_FLOAT_EQ(frame.fitScale, fit) << c.what;
    EXPECT_EQ(frame.plotScale, c.plotScale) << c.what;
    EXPECT_EQ(frame.toPrinter, c.toPrinter) << c.what;
    // The destination picks the aspect, as screen and printer each have their own.
    EXPECT_EQ(frame.plotAspect, c.toPrinter ? state.PRNX : state.SCRX) << c.what;
    EXPECT_EQ(frame.maxNorth, 100) << c.what;
    EXPECT_EQ(frame.maxEast, 100) << c.what;
  }
}

TEST(AskPlotScale, TooSmallASizeSaysWhatItMustExceedAndAsksEverythingAgain) {
  ProgramState state = squareSurvey();
  // The size is checked only after the printer question, so that question is answered in both
  // rounds. The limit shown is 200 / 1.98 = 101.0101 feet.
  testing::TestPlatform tp("YN50\nNYYN");
  PlotFrame frame;
  ASSERT_TRUE(askPlotScale(state, tp.console, frame));
  EXPECT_EQ(tp.transcript(),
            "set scale? Y\n"
            "Topo scale? N\n"
            "N-S size->50\n"
            "Send it to the printer? N\n"
            "N-S size too small. Must be >  101.0101\n"
            "set scale? Y\n"
            "Topo scale? Y\n"
            "Send it to the printer? N\n");
  EXPECT_EQ(frame.nsSize, 11050);
}

TEST(AskPlotScale, AcceptsAScaleEqualToTheFitAndRefusesTopoForAHugeSurvey) {
  // 198 / 99 = 2 exactly: an N-S size of 100 gives the same scale.
  ProgramState state = surveyOf({station("A", "A", 0, 0), station("B", "A", 99, 1)});
  // A size of 100 gives 200 / 100 = 2, the same as the fit. Only a larger scale is refused, so
  // this one must go through without a second round.
  testing::TestPlatform tp("YN100\nN");
  PlotFrame frame;
  ASSERT_TRUE(askPlotScale(state, tp.console, frame));
  EXPECT_EQ(frame.plotScale, 2);

  ProgramState huge = surveyOf({station("A", "A", 0, 0), station("B", "A", 20000, 0)});
  // The fit for 20000 feet is 198 / 20000 = 0.0099, while the topo scale needs 200 / 11050, about
  // 0.018. The refusal names 200 / 0.0099 = 20202.02. The last two keys then take the automatic
  // fit, and nsSize must drop from the earlier 100 to 0.
  testing::TestPlatform topo("YYNNN");
  ASSERT_TRUE(askPlotScale(huge, topo.console, frame));
  EXPECT_NE(topo.transcript().find("N-S size too small. Must be >  20202.02\n"), std::string::npos);
  EXPECT_EQ(frame.nsSize, 0);
}

TEST(AskPlotScale, NoDataForFewerThanTwoStations) {
  // One station makes no shot, so it is treated like an empty survey. The single key is used up by
  // the prompt under the message.
  for (int count : {0, 1}) {
    ProgramState state = testing::freshState();
    for (int i = 0; i < count; ++i) state.stations.append(station("A", "A", 0, 0));
    testing::TestPlatform tp("x");
    PlotFrame frame;
    EXPECT_FALSE(askPlotScale(state, tp.console, frame));
    EXPECT_EQ(tp.transcript(), "You ain't got no data to plot!\nStroke my key. ¿\n");
  }
}

TEST(Fits, AnAxisWithoutExtentLeavesTheFitToTheOther) {
  struct Case {
    const char* what;
    ProgramState state;
    float fitScale;
    float inchesPerFoot;
  };
  // An extent of 0 must not be used as a divisor. With one axis flat the other decides alone: 0.1
  // inch per foot over 79 feet is 7.9 inches, which at ten columns an inch ends in column 80. With
  // both flat the scales fall back to 1.
  Case cases[] = {
      {"due north from east 0", surveyOf({station("A", "A", 0, 0), station("B", "A", 50, 0)}),
       198.0f / 50, 4.0f / 50},
      {"due east from north 0", surveyOf({station("A", "A", 0, 0), station("B", "A", 0, -79)}),
       338.0f / 79, 0.1f},
      {"every station on the origin", surveyOf({station("A", "A", 0, 0), station("B", "A", 0, 0)}),
       0, 1},
  };
  for (Case& c : cases) {
    testing::TestPlatform tp("NN");
    PlotFrame frame;
    ASSERT_TRUE(askPlotScale(c.state, tp.console, frame)) << c.what;
    fitText(frame);
    // A fitScale of 0 in the table marks the survey without any extent, for which the scale must
    // be 1 instead of a quotient.
    if (c.fitScale != 0) {
      EXPECT_FLOAT_EQ(frame.plotScale, c.fitScale) << c.what;
    } else {
      EXPECT_EQ(frame.plotScale, 1) << c.what;
    }
    EXPECT_FLOAT_EQ(frame.inchesPerFoot, c.inchesPerFoot) << c.what;
    for (int i = 0; i < c.state.stationCount(); ++i) {
      PixelPoint p = stationPixel(frame, c.state.stations.row(i));
      CellPoint cell = stationCell(frame, c.state.stations.row(i));
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
      // The right limit is 338 * 2 + 1 = 677, beyond the screen's last column 639, because the fit
      // allows an east-west survey to run that far. The lower limit is 198 + 1 = 199.
      EXPECT_TRUE(p.x >= 1 && p.x <= 677 && p.y >= 1 && p.y <= 199) << c.what;
      // The extra 0.01 leaves room for rounding at the far edge, where the exact values are 80 and
      // 25.
      EXPECT_TRUE(cell.column >= 1 && cell.column <= 80.01f && cell.row >= 1 && cell.row <= 25.01f)
          << c.what;
    }
  }
  // On the origin any typed size fits, and every station is the corner.
  ProgramState origin = surveyOf({station("A", "A", 0, 0), station("B", "A", 0, 0)});
  // The size gives a scale of 200000, yet each offset from the corner is 0, so both stations still
  // land on 1, 1.
  testing::TestPlatform tp("YN0.001\nN");
  PlotFrame frame;
  ASSERT_TRUE(askPlotScale(origin, tp.console, frame));
  EXPECT_EQ(frame.nsSize, 0.001f);
  PixelPoint p = stationPixel(frame, origin.stations.row(1));
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 1);
}

TEST(StationPixel, TheAspectShrinksOneAxisOnly) {
  PlotFrame frame;
  frame.maxNorth = 20;
  frame.minEast = -5;
  frame.plotScale = 2;
  const StationRecord record = station("S", "S", 0, 5);  // 10 east of minEast, 20 south of maxNorth
  const StationRow s = rowOf(record);
  // Below 1 the aspect multiplies y and leaves x alone; above 1 it divides x and leaves y alone.
  // The factor of 2 on x applies in both cases.
  frame.plotAspect = 0.5f;
  PixelPoint p = stationPixel(frame, s);
  EXPECT_EQ(p.x, 41);  // 10 * 2 * 2 + 1
  EXPECT_EQ(p.y, 21);  // 20 * 2 * 0.5 + 1
  frame.plotAspect = 2;
  p = stationPixel(frame, s);
  EXPECT_EQ(p.x, 21);  // 10 * 2 * 2 / 2 + 1
  EXPECT_EQ(p.y, 41);  // 20 * 2 + 1
  frame.plotAspect = 1;
  p = stationPixel(frame, s);
  EXPECT_EQ(p.x, 41);
  EXPECT_EQ(p.y, 41);
}

TEST(StationCell, TenColumnsAndSixRowsPerInch) {
  PlotFrame frame;
  frame.maxNorth = 100;
  frame.inchesPerFoot = 0.04f;
  const StationRecord middle = station("S", "S", 0, 50);
  const StationRecord corner = station("S", "S", 100, 0);
  // 50 feet east is 2 inches, or 20 columns past the first; 100 feet south is 4 inches, or 24 rows
  // past the first.
  CellPoint c = stationCell(frame, rowOf(middle));
  EXPECT_FLOAT_EQ(c.column, 21);
  EXPECT_FLOAT_EQ(c.row, 25);
  c = stationCell(frame, rowOf(corner));
  EXPECT_EQ(c.column, 1);
  EXPECT_EQ(c.row, 1);
}

TEST(FindFromRow, SearchesDownFromTheRowItself) {
  ProgramState state = surveyOf({
      station("A", "A", 0, 0),  // 0: assigned, its own FROM
      station("B", "A", 0, 0),  // 1
      station("A", "B", 0, 0),  // 2: a second A
      station("C", "A", 0, 0),  // 3: the A nearest below wins
      station("D", "E", 0, 0),  // 4: E comes only later
      station("E", "A", 0, 0),  // 5
      station("F", "f", 0, 0),  // 6: case matters
  });
  // The search starts at the row itself and goes towards row 0. C and E therefore find the second
  // A at row 2, not the one at row 0, and D gets -1 because E stands after it.
  const int expected[] = {0, 0, 1, 2, -1, 2, -1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(findFromRow(state.stations, i), expected[i]) << i;
}

TEST(PlotWalk, DrawsEveryShotAndStopsAtAMissingStation) {
  // X exists, but only in the row after D, the shot that needs it. The walk must stop at D and
  // leave X undrawn as well.
  ProgramState state =
      surveyOf({station("A", "A", 0, 0), station("B", "A", 0, 0), station("C", "B", 0, 0),
                station("D", "X", 0, 0), station("X", "C", 0, 0)});
  testing::TestPlatform tp;
  std::vector<std::pair<int, int>> drawn;
  std::vector<std::string> events;
  // The second callback runs before the message is printed, as the recorded row 1 shows. A caller
  // can use it to leave the graphics screen so that the message lands on text.
  bool complete = plotWalk(
      state.stations, tp.console, [&](int from, int to) { drawn.emplace_back(from, to); },
      [&] { events.push_back("left the drawing at row " + std::to_string(tp.console.row())); });
  EXPECT_FALSE(complete);
  EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 2}}));
  EXPECT_EQ(events, std::vector<std::string>{"left the drawing at row 1"});
  EXPECT_EQ(tp.transcript(), "Station X missing. Plot aborted.\n");

  state.stations.erase(3);
  drawn.clear();
  // Without D the four remaining rows all find their FROM. The first is A to itself, a shot of no
  // length that is still passed to the callback. The leaving callback may be omitted.
  EXPECT_TRUE(plotWalk(state.stations, tp.console,
                       [&](int from, int to) { drawn.emplace_back(from, to); }));
  EXPECT_EQ(drawn.size(), 4u);
}

}  // namespace
}  // namespace travero
