// SPDX-License-Identifier: GPL-2.0-or-later
#include "maps/graphics_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maps/printer_dump.h"
#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace travero {
namespace {

using testing::station;
using testing::surveyOf;

int litPixels(const GraphicsScreen& g, int fromRow = 0, int toRow = 199) {
  int n = 0;
  for (int y = fromRow; y <= toRow; ++y) {
    for (int x = 0; x < 640; ++x) n += g.pixel(x, y);
  }
  return n;
}

bool ticksLit(const GraphicsScreen& g) {
  for (int x = 600; x <= 639; ++x) {
    if (g.pixel(x, 0) == 0 || g.pixel(x, 199) == 0) return false;
  }
  return true;
}

// The picture stays readable after the screen is left, until it is opened
// again; these tests read it after the command.
TEST(GraphicsMap, TwoStationsMakeTheTicksAndOneLine) {
  // North-south governs: 198 / 100 pixel rows per foot.
  ProgramState state = surveyOf({station("A", "A", 0, 0), station("B", "A", 100, 100)});
  testing::TestPlatform tp("NNx");
  graphicsMap(state, tp.platform);
  const GraphicsScreen& g = tp.graphics;
  EXPECT_TRUE(ticksLit(g));
  // A at x 1 and y 100 * 1.98 * SCRX + 1 = 181.79; B at 100 * 2 * 1.98 + 1 = 397, 1.
  EXPECT_EQ(g.pixel(1, 182), 1);
  EXPECT_EQ(g.pixel(397, 1), 1);
  EXPECT_EQ(g.pixel(0, 182), 0);
  EXPECT_EQ(g.pixel(398, 1), 0);
  EXPECT_EQ(litPixels(g), 80 + 397);  // one pixel per column from x 1 to 397
  EXPECT_FALSE(g.isOpen());
  // Back on a cleared text screen; the map went into the transcript as braille.
  EXPECT_EQ(tp.screen.rowText(1), "");
  std::string transcript = tp.transcript();
  EXPECT_NE(transcript.find("\u28c0"), std::string::npos);  // the line's south-west end
  EXPECT_EQ(transcript.substr(transcript.size() - 2), "\f\n");
  EXPECT_THROW(tp.console.readKey(), testing::KeysRanOut);  // the wait took one key
}

TEST(GraphicsMap, AspectAboveOneShrinksEastWest) {
  ProgramState state = surveyOf({station("A", "A", 0, 0), station("B", "A", 100, 100)});
  state.SCRX = 2;
  testing::TestPlatform tp("NNx");
  graphicsMap(state, tp.platform);
  // A at 1, 100 * 1.98 + 1 = 199; B at 100 * 2 * 1.98 / 2 + 1 = 199, 1.
  EXPECT_EQ(tp.graphics.pixel(1, 199), 1);
  EXPECT_EQ(tp.graphics.pixel(199, 1), 1);
  EXPECT_EQ(tp.graphics.pixel(100, 100), 1);
  EXPECT_EQ(litPixels(tp.graphics), 80 + 199);
}

TEST(GraphicsMap, AnEastWestSurveyIsCutOffPastColumn639) {
  // East-west governs: 338 / 100; B lands at x = 677.
  ProgramState state = surveyOf({station("A", "A", 0, 0), station("B", "A", 10, 100)});
  testing::TestPlatform tp("NNx");
  graphicsMap(state, tp.platform);
  EXPECT_EQ(litPixels(tp.graphics, 1, 198), 639);  // x 1 .. 639, one pixel each
  int inLastColumn = 0;
  for (int y = 1; y <= 198; ++y) inLastColumn += tp.graphics.pixel(639, y);
  EXPECT_EQ(inLastColumn, 1);
  EXPECT_TRUE(ticksLit(tp.graphics));
}

TEST(GraphicsMap, SurveyLinesAreDrawnOverTheTicks) {
  // With aspect 1 the south edge is row 199: A at (1, 199), B at (1, 1) and
  // C at (160 * 2 * 1.98 + 1 = 635, 199), its line running through the tick.
  ProgramState state =
      surveyOf({station("A", "A", 0, 0), station("B", "A", 100, 0), station("C", "A", 0, 160)});
  state.SCRX = 1;
  testing::TestPlatform tp("NNx");
  graphicsMap(state, tp.platform);
  EXPECT_TRUE(ticksLit(tp.graphics));
  EXPECT_EQ(litPixels(tp.graphics, 199, 199), 639);  // x 1 .. 635 and the tick to 639
  EXPECT_EQ(litPixels(tp.graphics, 0, 0), 40);
  EXPECT_EQ(litPixels(tp.graphics, 1, 198), 198);  // A to B, x = 1
}

TEST(GraphicsMap, AKeyTypedAheadOrAFunctionKeyEndsTheWait) {
  ProgramState state = surveyOf({station("A", "A", 0, 0), station("B", "A", 100, 100)});
  testing::TestPlatform tp(std::string("NN\0;", 4));
  graphicsMap(state, tp.platform);
  EXPECT_FALSE(tp.graphics.isOpen());
  EXPECT_THROW(tp.console.readKey(), testing::KeysRanOut);
}

TEST(GraphicsMap, WithThePrinterTheMapIsDumpedAndItsSizeShown) {
  ProgramState state = surveyOf({station("A", "A", 0, 0), station("B", "A", 100, 100)});
  testing::TestPlatform tp("YYYx");  // Topo scale, to the printer
  graphicsMap(state, tp.platform);
  ASSERT_EQ(tp.printer.printed.size(), 41523u);
  // Only the size line is left, on row 25; the menu goes on above it.
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(tp.screen.rowText(row), "") << row;
  EXPECT_EQ(tp.screen.rowText(25), std::string(29, ' ') + "N-S size is   11050 Scale =  2001.812");
  EXPECT_EQ(tp.screen.scrollCount(), 0);
  EXPECT_EQ(tp.console.row(), 24);
  EXPECT_EQ(tp.console.column(), 1);
  EXPECT_EQ(state.stationCount(), 2);

  // A dead printer: nothing printed and told so at the top of the cleared
  // text screen, in the listings' words; the size line all the same.
  testing::TestPlatform dead("YYYx");
  dead.printer.fault = true;
  graphicsMap(state, dead.platform);
  EXPECT_EQ(dead.printer.printed, "");
  EXPECT_EQ(dead.screen.rowText(1), "Device fault 25: the printer is not ready.");
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(dead.screen.rowText(row), "") << row;
  EXPECT_EQ(dead.screen.rowText(25),
            std::string(29, ' ') + "N-S size is   11050 Scale =  2001.812");
}

TEST(GraphicsMap, AMissingStationEndsThePlotWithItsMessageAlone) {
  for (const char* keys : {"NNx", "NYx"}) {
    ProgramState state = surveyOf({station("A", "A", 0, 0), station("B", "A", 100, 100),
                                   station("C", "Z", 50, 50), station("Z", "B", 0, 0)});
    testing::TestPlatform tp(keys);
    graphicsMap(state, tp.platform);
    EXPECT_FALSE(tp.graphics.isOpen()) << keys;
    EXPECT_EQ(tp.screen.rowText(1), "Station Z missing. Plot aborted.") << keys;
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(tp.screen.rowText(row), "") << keys;
    EXPECT_EQ(tp.printer.printed, "") << keys;  // no map, nothing to print
    EXPECT_THROW(tp.console.readKey(), testing::KeysRanOut) << keys;
  }
}

TEST(GraphicsMap, ADisplayWithoutGraphicsGetsTheFailureReport) {
  ProgramState state = surveyOf({station("A", "A", 0, 0), station("B", "A", 100, 100)});
  testing::TestPlatform tp("NYx");
  PictureScreen failing(tp.console, {}, [] { return graphicsUnavailable(); });
  Platform platform{tp.console, tp.printer, failing, tp.drives};
  graphicsMap(state, platform);
  EXPECT_EQ(tp.transcript(),
            "set scale? N\n"
            "Send it to the printer? Y\n"
            "I can't plot on your computer. I only know CGA.\n"
            "Error  5  in line  100\n"
            "Stroke my key. ¿\n");
  EXPECT_EQ(tp.printer.printed, "");
}

TEST(GraphicsMap, NoDataNoMap) {
  ProgramState state = surveyOf({station("A", "A", 0, 0)});
  testing::TestPlatform tp("x");
  graphicsMap(state, tp.platform);
  EXPECT_EQ(tp.transcript(), "You ain't got no data to plot!\nStroke my key. ¿\n");
}

}  // namespace
}  // namespace travero
