// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/graphics_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "support/pictures.h"
#include "support/test_platform.h"

namespace travero {
namespace {

// Sums the pixels instead of testing them, which gives a count because pixel() answers 0 or 1.
int litPixels(const GraphicsScreen& g) {
  int n = 0;
  for (int y = 0; y < GraphicsScreen::kHeight; ++y) {
    for (int x = 0; x < GraphicsScreen::kWidth; ++x) n += g.pixel(x, y);
  }
  return n;
}

struct LineCase {
  const char* what;
  float x1, y1, x2, y2;
  std::vector<std::pair<int, int>> lit;  // every pixel the line must light, and no other
};

TEST(GraphicsScreenLine, LightsExactlyThePixelsBetweenItsRoundedEnds) {
  // Halves round up: the end (3.5, 2.5) becomes (4, 3), and on the shallow slope x = 1 has y = 0.5
  // and lights row 1. A list must not name a pixel twice, or its size would exceed the number of
  // pixels lit.
  const LineCase cases[] = {
      {"a point", 5, 5, 5, 5, {{5, 5}}},
      {"horizontal, both ends included", 2, 3, 5, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {"vertical, drawn backwards", 7, 4, 7, 1, {{7, 1}, {7, 2}, {7, 3}, {7, 4}}},
      {"ends rounded to the nearest pixel",
       1.4f,
       2.6f,
       3.5f,
       2.5f,
       {{1, 3}, {2, 3}, {3, 3}, {4, 3}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"shallow slope", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"clipped past x = 639", 636, 10, 700, 10, {{636, 10}, {637, 10}, {638, 10}, {639, 10}}},
      {"clipped above the top", 3, -5, 3, 1, {{3, 0}, {3, 1}}},
      {"clipped past y = 199", 0, 197, 0, 1e30f, {{0, 197}, {0, 198}, {0, 199}}},
      {"wholly outside", -10, -10, -1, -3, {}},
      {"a corner pixel", 639.4f, 199.4f, 639.4f, 199.4f, {{639, 199}}},
  };
  for (const LineCase& c : cases) {
    // A fresh platform for each case, so that no pixel of an earlier line is counted.
    testing::TestPlatform tp;
    ASSERT_TRUE(tp.graphics.open().ok());
    tp.graphics.line(c.x1, c.y1, c.x2, c.y2);
    for (auto [x, y] : c.lit)
      EXPECT_EQ(tp.graphics.pixel(x, y), 1) << c.what << " " << x << "," << y;
    // With every listed pixel known to be lit, an equal count proves that no other one is.
    EXPECT_EQ(litPixels(tp.graphics), static_cast<int>(c.lit.size())) << c.what;
  }
}

// In C++ converting NaN, an infinity or 3e38 to int is undefined, so such ends have to be dealt
// with while they are still floats. A line with a non-finite end draws nothing at all, even if its
// other end is on the screen; a finite one is clipped, however far it reaches.
TEST(GraphicsScreenLine, FarAndNonFiniteEndsAreSafe) {
  testing::TestPlatform tp;
  ASSERT_TRUE(tp.graphics.open().ok());
  const float inf = std::numeric_limits<float>::infinity();
  tp.graphics.line(NAN, 0, 10, 10);
  tp.graphics.line(0, 0, inf, 10);
  EXPECT_EQ(litPixels(tp.graphics), 0);
  // A line from far left to far right across row 50 lights the whole row.
  tp.graphics.line(-3e38f, 50, 3e38f, 50);
  EXPECT_EQ(litPixels(tp.graphics), GraphicsScreen::kWidth);
  for (int x = 0; x < GraphicsScreen::kWidth; ++x) ASSERT_EQ(tp.graphics.pixel(x, 50), 1) << x;
  // Outside the screen pixel() answers 0, so callers may ask about neighbours without checking the
  // range.
  EXPECT_EQ(tp.graphics.pixel(640, 50), 0);
  EXPECT_EQ(tp.graphics.pixel(-1, 50), 0);
}

TEST(GraphicsScreen, OpensClearedAndShowsThePictureAsBraille) {
  testing::TestPlatform tp;
  tp.console.printLine("some text");
  ASSERT_TRUE(tp.graphics.open().ok());
  EXPECT_TRUE(tp.graphics.isOpen());
  EXPECT_EQ(tp.screen.rowText(1), "");   // the text went with the clear
  tp.graphics.line(0, 0, 0, 0);          // dot 1 of cell 1, 1
  // Cells are 8 by 8 pixels. x = 15 is column 15 / 8 + 1 = 2 with 7 left over, the right half; y =
  // 7 is the fourth pair of rows. That dot has the bit 0x80, hence U+2880.
  tp.graphics.line(15, 7, 15, 7);        // dot 8 of cell 2, 1
  tp.graphics.line(636, 196, 636, 196);  // dot 6 (column 2, row 3) of cell 80, 25
  EXPECT_EQ(tp.screen.cell(1, 1), U'\u2801');
  EXPECT_EQ(tp.screen.cell(1, 2), U'\u2880');
  EXPECT_EQ(tp.screen.cell(25, 80), U'\u2820');
  EXPECT_EQ(tp.screen.cell(2, 1), U' ');
  // Filling the last cell, row 25 column 80, must not scroll the picture up as printed text might.
  EXPECT_EQ(tp.screen.scrollCount(), 0);
  // Any pixel of a dot's 4 by 2 block lights it.
  tp.graphics.line(2, 1, 2, 1);
  EXPECT_EQ(tp.screen.cell(1, 1), U'\u2801');
  tp.graphics.line(3, 2, 3, 2);  // dot 2
  // y = 2 falls in the second pair of rows, bit 0x02, which joins the 0x01 already there.
  EXPECT_EQ(tp.screen.cell(1, 1), U'\u2803');

  tp.graphics.close();
  EXPECT_FALSE(tp.graphics.isOpen());
  EXPECT_EQ(tp.screen.rowText(1), "");
  // The braille rows went into the transcript before the clear.
  EXPECT_NE(tp.transcript().find("\u2803\u2880"), std::string::npos);

  ASSERT_TRUE(tp.graphics.open().ok());
  EXPECT_EQ(litPixels(tp.graphics), 0);
}

// The braille a cell must show: dot (dr, dc) lit when any pixel of its
// 4 by 2 block is.
char32_t brailleOf(const GraphicsScreen& g, int row, int column) {
  // Braille numbers its dots 1 to 3 down the left, 4 to 6 down the right, then 7 and 8 along the
  // bottom, so the bits do not run in row order.
  static constexpr char32_t kBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  char32_t dots = 0;
  for (int dr = 0; dr < 4; ++dr) {
    for (int dc = 0; dc < 2; ++dc) {
      for (int p = 0; p < 8; ++p) {
        // Cells count from 1, pixels from 0. p walks the block row by row: p = 6 is x offset 2, y
        // offset 1.
        if (g.pixel((column - 1) * 8 + dc * 4 + p % 4, (row - 1) * 8 + dr * 2 + p / 4) != 0) {
          dots |= kBits[dr][dc];
        }
      }
    }
  }
  // A cell without dots is a plain space, not the blank pattern U+2800.
  return dots == 0 ? U' ' : 0x2800 + dots;
}

TEST(GraphicsScreen, EveryCellShowsTheBrailleOfItsPixelsAfterManyLines) {
  testing::TestPlatform tp;
  ASSERT_TRUE(tp.graphics.open().ok());
  // Long diagonals both ways, steep and shallow lines, lines ending off the
  // screen, and points: each redraws the cells it passes through.
  unsigned seed = 12345;
  // Gives whole numbers from -20 to range - 21, so 680 yields -20 to 659 and lines leave the
  // screen on both sides. The unsigned seed wraps by definition. C++ leaves the order of the four
  // calls in one line() open, so compilers may draw different lines; the check below holds for
  // whichever were drawn.
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % static_cast<unsigned>(range)) - 20.0f;
  };
  tp.graphics.line(0, 0, 639, 199);
  tp.graphics.line(639, 0, 0, 199);
  for (int i = 0; i < 300; ++i) {
    tp.graphics.line(next(680), next(240), next(680), next(240));
  }
  tp.graphics.line(300, 100, 300, 100);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(tp.screen.cell(row, column), brailleOf(tp.graphics, row, column))
          << "row " << row << ", column " << column;
    }
  }
}

TEST(GraphicsScreen, OpeningFailsWithTheDisplaysErrorCode) {
  testing::TestPlatform tp;
  // The last argument stands in for the display's own opening and fails. The error must come back
  // before anything is cleared, which is why "kept" is still there.
  PictureScreen failing(tp.console, {}, [] { return graphicsUnavailable(); });
  tp.console.printLine("kept");
  EXPECT_EQ(failing.open().code(), 5);
  EXPECT_FALSE(failing.isOpen());
  EXPECT_EQ(tp.screen.rowText(1), "kept");
  failing.close();  // not open: nothing happens
  EXPECT_EQ(tp.screen.rowText(1), "kept");
}

TEST(GraphicsScreen, SavesEveryScreenAsANumberedPngWhenLeft) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's directory; leftovers under
  // the same id are removed first.
  fs::path dir = fs::temp_directory_path() / ("travero-pictures-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  { std::ofstream(dir / "graphics-002.png") << "an older picture"; }
  testing::TestPlatform tp;
  PictureScreen graphics(tp.console, dir.string());
  ASSERT_TRUE(graphics.open().ok());
  graphics.line(10, 20, 30, 20);
  graphics.line(639, 199, 639, 199);
  graphics.close();
  // Number 1 is free although 2 is taken, so numbering fills the first gap.
  EXPECT_EQ(graphics.lastSaved(), (dir / "graphics-001.png").string());

  const testing::GreyPicture saved = testing::readPng((dir / "graphics-001.png").string());
  const std::vector<uint8_t>& grey = saved.grey;
  ASSERT_EQ(saved.width, 640u);
  ASSERT_EQ(saved.height, 200u);
  ASSERT_EQ(grey.size(), 640u * 200u);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      // pixel() still answers after close(): the pixels stay until the next open() clears them.
      ASSERT_EQ(grey[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] != 0,
                graphics.pixel(x, y) == 1)
          << x << "," << y;
    }
  }
  EXPECT_EQ(grey[20 * 640 + 10], 255);

  // The next screen takes the next free number; an older file is kept.
  ASSERT_TRUE(graphics.open().ok());
  graphics.close();
  EXPECT_EQ(graphics.lastSaved(), (dir / "graphics-003.png").string());
  std::ifstream older(dir / "graphics-002.png");
  std::string text;
  std::getline(older, text);
  EXPECT_EQ(text, "an older picture");
  fs::remove_all(dir);
}

// A picture is made new: what stands under a number already (a dangling
// link, a link to a file, a pipe, a device, a folder; all made here) is
// never written through or over, and the next number is taken.
TEST(GraphicsScreen, APictureNeverGoesThroughALinkOrOverAnything) {
  namespace fs = std::filesystem;
  fs::path work = fs::temp_directory_path() / ("travero-links-" + std::to_string(::getpid()));
  fs::remove_all(work);
  const fs::path dir = work / "pictures";
  const fs::path elsewhere = work / "elsewhere";
  fs::create_directories(dir);
  fs::create_directories(elsewhere);
  { std::ofstream(elsewhere / "kept.txt") << "not a picture"; }
  fs::create_symlink(elsewhere / "owned.png", dir / "graphics-001.png");  // dangling
  fs::create_symlink(elsewhere / "kept.txt", dir / "graphics-002.png");
  ASSERT_EQ(mkfifo((dir / "graphics-003.png").c_str(), 0600), 0);
  fs::create_directory(dir / "graphics-004.png");
  // A device of our own, like /dev/null, where the system lets us make one.
  const bool device = mknod((dir / "graphics-005.png").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  testing::TestPlatform tp;
  PictureScreen graphics(tp.console, dir.string());
  ASSERT_TRUE(graphics.open().ok());
  graphics.line(0, 0, 639, 199);
  graphics.close();
  const fs::path saved = dir / (device ? "graphics-006.png" : "graphics-005.png");
  EXPECT_EQ(graphics.lastSaved(), saved.string());
  EXPECT_EQ(testing::readPng(saved.string()).width, 640u);
  EXPECT_FALSE(fs::exists(elsewhere / "owned.png"));
  std::ifstream kept(elsewhere / "kept.txt");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "not a picture");
  EXPECT_TRUE(fs::is_fifo(dir / "graphics-003.png"));
  EXPECT_TRUE(fs::is_empty(dir / "graphics-004.png"));
  fs::remove_all(work);
}

}  // namespace
}  // namespace travero
