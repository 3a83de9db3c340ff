// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "export/formats/plat_labels.h"

namespace travero {
namespace {

TEST(PlatScale, TheSmallestEngineersScaleNotBelowTheNeed) {
  struct Case {
    double needed;
    double scale;
  };
  const Case cases[] = {{0, 10},       {4, 10},        {10, 10},   {10.001, 20},  {45, 50},
                        {60, 60},      {60.5, 100},    {250, 300}, {600.1, 1000}, {1001, 2000},
                        {6001, 10000}, {59999, 60000}, {3e7, 3e7}, {3.5e37, 4e37}};
  for (const Case& c : cases) EXPECT_EQ(engineersScale(c.needed), c.scale) << c.needed;
}

// The title block of these cases: 3 by about 2 inches.
constexpr double kBlockWidth = 216;
constexpr double kBlockHeight = 150;

PlanExtents planOf(double width, double height) {
  PlanExtents e;
  e.minEast = 5000;
  e.maxEast = 5000 + width;
  e.minNorth = -200;
  e.maxNorth = -200 + height;
  return e;
}

// Worked by hand: letter's inside of the border is 7.5 by 10 inches, less
// the block and the labels' room on each side.
TEST(PlatLayout, TurnsTheSheetAndTakesTheLargestScaleThatFits) {
  struct Case {
    Paper paper;
    double width;  // feet
    double height;
    bool landscape;
    double scale;
  };
  const Case cases[] = {
      // Landscape, above the block: 9.4 by 4.82 inches; portrait holds 1" = 200' only.
      {Paper::kLetter, 700, 300, true, 100},
      {Paper::kLetter, 300, 700, false, 100},
      {Paper::kTabloid, 700, 300, true, 50},
      {Paper::kA4, 700, 300, true, 100},
      {Paper::kLetter, 5000, 100, true, 600},
      {Paper::kA3, 100, 5000, false, 400},
      // A point: the largest scale, the sheet as it stands.
      {Paper::kLetter, 0, 0, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "paper " << static_cast<int>(c.paper) << ", " << c.width
                                      << " by " << c.height << " feet");
    const PlanExtents plan = planOf(c.width, c.height);
    const SheetLayout sheet = layoutSheet(paperSize(c.paper), plan, kBlockWidth, kBlockHeight);
    EXPECT_EQ(sheet.landscape, c.landscape);
    EXPECT_EQ(sheet.feetPerInch, c.scale);
    const PaperSize paper = paperSize(c.paper);
    EXPECT_EQ(sheet.width, c.landscape ? paper.height : paper.width);
    // The plan and its labels' room lie in the drawing, clear of the block,
    // and its middle is the drawing's.
    const PagePoint low = sheet.place(plan.minNorth, plan.minEast);
    const PagePoint high = sheet.place(plan.maxNorth, plan.maxEast);
    const PageRect& d = sheet.drawing;
    EXPECT_GE(low.x, d.left + kLabelRoom - 1e-9);
    EXPECT_LE(high.x, d.right - kLabelRoom + 1e-9);
    EXPECT_GE(high.y, d.top + kLabelRoom - 1e-9);
    EXPECT_LE(low.y, d.bottom - kLabelRoom + 1e-9);
    EXPECT_NEAR((low.x + high.x) / 2, (d.left + d.right) / 2, 1e-9);
    EXPECT_NEAR((low.y + high.y) / 2, (d.top + d.bottom) / 2, 1e-9);
    EXPECT_TRUE(d.bottom <= sheet.titleBlock.top || d.right <= sheet.titleBlock.left);
    EXPECT_EQ(sheet.titleBlock.right, sheet.border.right);
    EXPECT_EQ(sheet.titleBlock.bottom, sheet.border.bottom);
    EXPECT_NEAR(sheet.titleBlock.width(), kBlockWidth, 1e-9);
    // An inch of paper is feetPerInch feet of ground, north up.
    const PagePoint east = sheet.place(plan.minNorth, plan.minEast + sheet.feetPerInch);
    const PagePoint north = sheet.place(plan.minNorth + sheet.feetPerInch, plan.minEast);
    EXPECT_NEAR(east.x - low.x, kPointsPerInch, 1e-9);
    EXPECT_NEAR(low.y - north.y, kPointsPerInch, 1e-9);
  }
}

TEST(PlatLabels, TextAlongALineReadsFromTheBottomOrTheRight) {
  struct Case {
    double dx;  // page points: right and down
    double dy;
    double degrees;
  };
  const double steep = std::atan(3) * 180 / std::numbers::pi;  // 71.6 degrees
  const Case cases[] = {
      // East and west: level.
      {1, 0, 0},
      {-1, 0, 0},
      {-1, -0.01, std::atan(0.01) * 180 / std::numbers::pi},
      // Up and down the sheet: reading upwards, from the right.
      {0, -1, -90},
      {0, 1, -90},
      // Rising to the right, and falling to it: read from the bottom.
      {1, -1, -45},
      {-1, 1, -45},
      {1, 1, 45},
      {-1, -1, 45},
      {1, 2.6, std::atan(2.6) * 180 / std::numbers::pi},  // 69 degrees
      // Falling steeply to the right, or rising steeply to the left: read
      // upwards from the right, never downwards from the left.
      {1, 3, steep - 180},
      {-1, -3, steep - 180},
      {-1, 3, -steep},
  };
  for (const Case& c : cases) {
    const double angle = uprightAngle({10, 10}, {10 + c.dx, 10 + c.dy});
    EXPECT_NEAR(angle * 180 / std::numbers::pi, c.degrees, 1e-9) << c.dx << ", " << c.dy;
  }
}

TEST(PlatLabels, BoxesOverlapOnlyWhereTheyMeet) {
  const double quarter = std::numbers::pi / 4;
  struct Case {
    LabelBox a;
    LabelBox b;
    bool overlap;
  };
  const Case cases[] = {
      {{{0, 0}, 5, 1, 0}, {{0, 0}, 1, 1, 0}, true},
      {{{0, 0}, 5, 1, 0}, {{10, 0}, 5, 1, 0}, false},  // end to end, touching
      {{{0, 0}, 5, 1, 0}, {{9.9, 0}, 5, 1, 0}, true},
      {{{0, 0}, 5, 1, 0}, {{0, 2.5}, 5, 1, 0}, false},
      // A bar from (-7, -7) to (7, 7) and a small box under each end of
      // it: their bounds meet both times, the boxes only once.
      {{{0, 0}, 10, 1, quarter}, {{6, 6}, 1, 1, 0}, true},
      {{{0, 0}, 10, 1, quarter}, {{6, -6}, 1, 1, 0}, false},
      {{{0, 0}, 10, 1, quarter}, {{0, 0}, 10, 1, -quarter}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlap(c.a, c.b), c.overlap) << c.b.centre.x << ", " << c.b.centre.y;
    EXPECT_EQ(overlap(c.b, c.a), c.overlap) << c.b.centre.x << ", " << c.b.centre.y;
  }
  const PageRect rect{0, 0, 20, 10};
  EXPECT_TRUE(within({{10, 5}, 9, 4, 0}, rect));
  EXPECT_FALSE(within({{10, 5}, 9, 4, quarter}, rect));  // turned, its corners stick out
  EXPECT_TRUE(meets({{22, 5}, 3, 1, 0}, rect));
  EXPECT_FALSE(meets({{24, 5}, 3, 1, 0}, rect));
}

TEST(PlatLabels, TheIndexFindsABoxInEveryCellItReaches) {
  LabelIndex index({0, 0, 100, 100}, 10);
  index.add({{50, 50}, 1, 1, 0});
  index.add({{30, 5}, 25, 1, 0});    // across six cells
  index.add({{-40, -40}, 2, 2, 0});  // off the page
  EXPECT_TRUE(index.collides({{51, 50}, 1, 1, 0}));
  EXPECT_FALSE(index.collides({{53, 50}, 1, 1, 0}));
  EXPECT_TRUE(index.collides({{8, 5}, 1, 1, 0}));
  EXPECT_TRUE(index.collides({{54, 4}, 1, 1, 0}));
  EXPECT_FALSE(index.collides({{57, 5}, 1, 1, 0}));
  EXPECT_TRUE(index.collides({{-41, -39}, 2, 2, 0}));
  EXPECT_FALSE(index.collides({{-30, -40}, 2, 2, 0}));
  EXPECT_FALSE(index.collides({{90, 90}, 30, 0.5, std::numbers::pi / 4}));
  EXPECT_TRUE(index.collides({{50, 50}, 30, 0.5, std::numbers::pi / 4}));
}

}  // namespace
}  // namespace travero
