// SPDX-License-Identifier: GPL-2.0-or-later
#include "maps/aspect_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/number_text.h"
#include "support/test_platform.h"

namespace travero {
namespace {

// True when exactly the pixels of the square with these edges and centre
// lines are lit.
::testing::AssertionResult isTestSquare(const GraphicsScreen& g, int left, int middle, int right,
                                        int centre, int bottom) {
  // Walks the whole 640 by 200 screen, so a stray lit pixel fails the check just as a dark one on
  // the figure does. The first mismatch in row order is the one reported.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Three horizontal and three vertical lines make the figure, a square cut into four. Both
      // ranges include their end points, so the corners belong to both directions.
      const bool across = (y == 0 || y == centre || y == bottom) && x >= left && x <= right;
      const bool down = (x == left || x == middle || x == right) && y >= 0 && y <= bottom;
      if (g.pixel(x, y) != ((across || down) ? 1 : 0)) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(TestSquare, ShrinksTheVerticalUpToOneAndTheHorizontalAbove) {
  testing::TestPlatform tp;
  ASSERT_TRUE(tp.graphics.open().ok());
  drawTestSquare(tp.graphics, 0.9130932f);  // 199 a = 181.7, 99 a = 90.4
  EXPECT_TRUE(isTestSquare(tp.graphics, 120, 318, 518, 90, 182));

  // Opening again has to give a blank screen. If the first square were still there, its rows 90
  // and 182 would be lit and the exact comparison below would fail.
  ASSERT_TRUE(tp.graphics.open().ok());
  // At exactly 1 neither direction is scaled: the columns stay 120, 318 and 518 as with the
  // smaller aspect, and the rows take their full values 99 and 199.
  drawTestSquare(tp.graphics, 1);
  EXPECT_TRUE(isTestSquare(tp.graphics, 120, 318, 518, 99, 199));

  ASSERT_TRUE(tp.graphics.open().ok());
  drawTestSquare(tp.graphics, 1.25f);  // 120 / a = 96, 318 / a = 254.4, 518 / a = 414.4
  EXPECT_TRUE(isTestSquare(tp.graphics, 96, 254, 414, 99, 199));
}

// Serves two tests: as the start of the transcript in a first run, and as the text that must come
// back when the user asks to do it again.
const char* const kIntroduction =
    "\f\n"
    "Let's see if I can plot a map on your screen and printer.\n"
    "I'll plot a square. You measure the horizontal and vertical size.\n"
    "Then I'll adjust the square to make it squarer.\n"
    "You may report in either millimeters or inches and twentieths.\n"
    "Stroke my key. ¿\n";

TEST(Calibration, AHundredByNinetyFiveCorrectsTheScreen) {
  ProgramState state = testing::freshState();
  // The keys in order: x leaves the introduction, N declines the printer, x ends the look at the
  // square, 100 and 95 are the distances, Y accepts the change and the last x answers the closing
  // key prompt.
  testing::TestPlatform tp("xNx100\n95\nYx");
  calibrateAspect(state, tp.platform);
  EXPECT_EQ(numberText(state.SCRX), " .9611508 ");
  // The new aspect is the old one times horizontal over vertical. The comparison is exact, so the
  // ratio has to be formed first, in single precision, and then multiplied in.
  EXPECT_EQ(state.SCRX, 0.9130932f * (100.0f / 95.0f));
  EXPECT_EQ(state.PRNX, 0.989175f);
  EXPECT_EQ(tp.printer.printed, "");
  std::string t = tp.transcript();
  EXPECT_EQ(t.substr(0, std::string(kIntroduction).size()), kIntroduction);
  // The percentage is the ratio's distance from 1 in single precision: 100 / 95 - 1 gives
  // 5.263162, where exact arithmetic would give 5.263158.
  const std::string after =
      "\f\n"
      "What was the horizontal distance?  If you don't know, then enter 0.0 100\n"
      "What was the vertical distance? 95\n"
      "I can change the screen by  5.263162 % if you wish.\n"
      "Your wish is my command. Y\n"
      "You may permanently change the screen aspect by changing variable SCRX in the\n"
      "source code. The printer aspect is in variable PRNX\n"
      "Stroke my key. ¿\n";
  // The sizes are unsigned, so a transcript shorter than the expected tail would make the
  // subtraction below wrap and substr throw. The ASSERT ends the test first.
  ASSERT_GE(t.size(), after.size());
  EXPECT_EQ(t.substr(t.size() - after.size()), after);
}

TEST(Calibration, ThePrinterGetsTheSquareAndItsOwnAspect) {
  ProgramState state = testing::freshState();
  // A lower-case y is taken as yes for the printer, and Enter alone accepts the change at the end.
  testing::TestPlatform tp("xyx95\n100\n\rx");
  calibrateAspect(state, tp.platform);
  EXPECT_EQ(tp.printer.printed.size(), 41523u);
  // With the printer chosen, only PRNX is corrected. 95 over 100 lowers it by a twentieth, yet the
  // question shows the change without a sign.
  EXPECT_EQ(state.PRNX, 0.989175f * (95.0f / 100.0f));
  EXPECT_EQ(state.SCRX, 0.9130932f);
  EXPECT_NE(tp.transcript().find("I can change the screen by  5.000001 % if you wish.\n"),
            std::string::npos);

  // A dead printer is told in one line; the questions come all the same.
  testing::TestPlatform dead("xYx0\nY");
  // The fault is set before the run, so the dump fails after the square is drawn. The answer 0
  // then leads straight to the closing question, which takes the Y.
  dead.printer.fault = true;
  calibrateAspect(state, dead.platform);
  EXPECT_EQ(dead.screen.rowText(1), "Device fault 25: the printer is not ready.");
  EXPECT_NE(dead.transcript().find("So you like it the way it is? Y\n"), std::string::npos);
}

TEST(Calibration, AnAspectAboveOneDrawsANarrowerSquare) {
  ProgramState state = testing::freshState();
  state.SCRX = 1.25f;
  testing::TestPlatform tp("xNx0\nY");
  calibrateAspect(state, tp.platform);
  // The square can still be read after the command has left the graphics screen. The expected
  // edges are those of a direct drawTestSquare call with 1.25, which shows that SCRX is the aspect
  // used.
  EXPECT_TRUE(isTestSquare(tp.graphics, 96, 254, 414, 99, 199));
}

TEST(Calibration, DeclinedOrEqualChangesNothing) {
  struct Case {
    const char* what;
    std::string keys;
    const char* percent;
  };
  // The second case answers Y, yet 80 / 80 is exactly 1 and the multiplication leaves SCRX as it
  // was. Checking the percentage as well proves that the question was reached in both cases.
  const Case cases[] = {
      {"declined", "xNx100\n95\nNx", " 5.263162 "},
      {"equal distances", "xNx80\n80\nYx", " 0 "},
  };
  for (const Case& c : cases) {
    ProgramState state = testing::freshState();
    testing::TestPlatform tp(c.keys);
    calibrateAspect(state, tp.platform);
    EXPECT_EQ(state.SCRX, 0.9130932f) << c.what;
    EXPECT_NE(tp.transcript().find(std::string("I can change the screen by ") + c.percent),
              std::string::npos)
        << c.what;
  }
}

TEST(Calibration, NoHorizontalDistanceEndsOrStartsAgain) {
  ProgramState state = testing::freshState();
  // A horizontal distance of 0 skips the vertical question. Enter counts as yes to the closing
  // question, and no further key is asked for.
  testing::TestPlatform ends("xNx0\n\r");
  calibrateAspect(state, ends.platform);
  std::string t = ends.transcript();
  EXPECT_EQ(t.substr(t.size() - 32), "So you like it the way it is? Y\n");
  EXPECT_EQ(state.SCRX, 0.9130932f);

  // The n rejects the square and the x after it answers the key prompt under the redo message. The
  // second string is then a complete new run, beginning with the introduction.
  testing::TestPlatform again(
      "xNx0.0\nnx"
      "xNx0\nY");
  calibrateAspect(state, again.platform);
  t = again.transcript();
  const std::string redo =
      "So you like it the way it is? N\n"
      "OK Mush4brains, we'll do it again.\n"
      "Stroke my key. ¿\n" +
      std::string(kIntroduction);
  EXPECT_NE(t.find(redo), std::string::npos);
  EXPECT_EQ(state.SCRX, 0.9130932f);
  // Reading one more key must throw, which proves that the second run really took place and used
  // up its answers.
  EXPECT_THROW(again.console.readKey(), testing::KeysRanOut);
}

TEST(Calibration, AVerticalDistanceOfZeroIsAskedAgain) {
  ProgramState state = testing::freshState();
  // Zero as the divisor would give no usable ratio, so only the vertical question is repeated. The
  // 100 already entered is kept and paired with 95.
  testing::TestPlatform tp("xNx100\n0\n95\nYx");
  calibrateAspect(state, tp.platform);
  EXPECT_NE(tp.transcript().find("What was the vertical distance? 0\n"
                                 "What was the vertical distance? 95\n"
                                 "I can change the screen by  5.263162 % if you wish.\n"),
            std::string::npos);
  EXPECT_EQ(numberText(state.SCRX), " .9611508 ");
}

// A distance that cannot be measured is asked again, so the aspect stays
// positive and a later map stays on the screen.
TEST(Calibration, ADistanceThatGivesNoAspectIsAskedAgain) {
  const std::string horizontal =
      "What was the horizontal distance?  If you don't know, then enter 0.0 ";
  const std::string vertical = "What was the vertical distance? ";
  struct Case {
    const char* what;
    const char* answers;
    std::string shown;
  };
  // Each list of answers ends in a pair whose ratio is 100 / 95, so one expected aspect serves all
  // cases. In the last, 1E-30 / 1E+30 is 1E-60, which becomes 0 in single precision and would wipe
  // out the aspect; 9.5E-31 then brings the ratio back to about 1.0526.
  const Case cases[] = {
      {"negative horizontal", "-100\n100\n95\n",
       horizontal + "-100\n" + horizontal + "100\n" + vertical + "95\n"},
      {"negative vertical", "100\n-95\n95\n",
       horizontal + "100\n" + vertical + "-95\n" + vertical + "95\n"},
      {"zero vertical", "100\n0\n95\n",
       horizontal + "100\n" + vertical + "0\n" + vertical + "95\n"},
      {"every bad answer in turn", "-1\n-100\n100\n-95\n0\n-0\n95\n",
       horizontal + "-1\n" + horizontal + "-100\n" + horizontal + "100\n" + vertical + "-95\n" +
           vertical + "0\n" + vertical + "-0\n" + vertical + "95\n"},
      {"a ratio too small to hold", "1E-30\n1E+30\n9.5E-31\n",
       horizontal + "1E-30\n" + vertical + "1E+30\n" + vertical + "9.5E-31\n"},
  };
  for (const Case& c : cases) {
    ProgramState state = testing::freshState();
    testing::TestPlatform tp(std::string("xNx") + c.answers + "Yx");
    calibrateAspect(state, tp.platform);
    const std::string t = tp.transcript();
    // The form feed in front and the percentage question behind pin down the whole exchange, so an
    // extra or a skipped prompt would break the match.
    EXPECT_NE(t.find("\f\n" + c.shown + "I can change the screen by "), std::string::npos)
        << c.what << "\n"
        << t;
    EXPECT_GT(state.SCRX, 0) << c.what;
    // A tolerance is used because the ratio of the tiny numbers in the last case may round
    // differently from 100 / 95.
    EXPECT_NEAR(state.SCRX, 0.9611508f, 1e-6f) << c.what;
    EXPECT_EQ(state.PRNX, 0.989175f) << c.what;
    EXPECT_TRUE(tp.keyboard.exhausted()) << c.what;
  }
}

TEST(Calibration, ADisplayWithoutGraphicsGetsTheFailureReport) {
  ProgramState state = testing::freshState();
  testing::TestPlatform tp("xNx");
  // The callback makes opening the graphics screen fail. The platform below shares the console of
  // tp, so the transcript still records what the user sees.
  PictureScreen failing(tp.console, {}, [] { return graphicsUnavailable(); });
  Platform platform{tp.console, tp.printer, failing, tp.drives};
  calibrateAspect(state, platform);
  std::string t = tp.transcript();
  const std::string report =
      "Send it to the printer? N\n"
      "I can't plot on your computer. I only know CGA.\n"
      "Error  5  in line  200\n"
      "Stroke my key. ¿\n";
  // The report must be the last thing shown: after the failed opening no distance is asked for,
  // and the third key answers its prompt.
  EXPECT_EQ(t.substr(t.size() - report.size()), report);
  EXPECT_EQ(state.SCRX, 0.9130932f);
}

}  // namespace
}  // namespace travero
