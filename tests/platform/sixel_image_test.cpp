// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sixel_image.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace travero {
namespace {

TEST(SixelImage, FitsThe43ShapeIntoTheTextArea) {
  struct Case {
    int64_t areaWidth, areaHeight;
    PictureSize fitted;
  };
  const Case cases[] = {
      {640, 480, {640, 480}},    // the shape itself
      {800, 500, {640, 480}},    // 10 by 20 cells: no fraction of a pixel
      {1279, 959, {640, 480}},   // still short of twice the shape
      {1280, 960, {1280, 960}},  // every screen pixel a block of 2 by 2
      {2000, 1000, {1280, 960}},
      {2560, 1920, {2560, 1920}},   // four times: the largest
      {20400, 6120, {2560, 1920}},  // cells of 255 by 255
      {240000, 72000, {2560, 1920}},
      {int64_t{1} << 40, int64_t{1} << 40, {2560, 1920}},
      {480, 325, {433, 325}},  // 6 by 13 cells: reduced, as tall as the
                               // area
      {400, 600, {400, 300}},  // reduced, as wide as the area
      {639, 480, {639, 479}},
      {0, 480, {0, 0}},
      {640, -1, {0, 0}},
  };
  for (const Case& c : cases) {
    const PictureSize got = fittedPictureSize(c.areaWidth, c.areaHeight);
    EXPECT_EQ(got, c.fitted) << c.areaWidth << "x" << c.areaHeight << " gave " << got.width << "x"
                             << got.height;
  }
}

// A screen whose rows all differ: row y lights column y and column 639 - 2y.
GraphicsPixels distinctRows() {
  GraphicsPixels pixels{};
  for (size_t y = 0; y < 200; ++y) {
    pixels[y][y] = true;
    pixels[y][639 - 2 * y] = true;
  }
  return pixels;
}

bool lit(const std::vector<uint8_t>& picture, PictureSize size, int x, int y) {
  return picture[static_cast<size_t>(y) * static_cast<size_t>(size.width) +
                 static_cast<size_t>(x)] != 0;
}

TEST(SixelImage, The43ShapeRepeatsWholeRows) {
  const GraphicsPixels pixels = distinctRows();
  const PictureSize size{640, 480};
  const std::vector<uint8_t> picture = scalePicture(pixels, size);
  ASSERT_EQ(picture.size(), 640u * 480u);
  std::vector<int> copies(200, 0);
  for (int y = 0; y < 480; ++y) {
    const int source = y * 200 / 480;
    ++copies[static_cast<size_t>(source)];
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(lit(picture, size, x, y),
                pixels[static_cast<size_t>(source)][static_cast<size_t>(x)])
          << x << "," << y;
    }
  }
  // 2.4 rows a screen row: two or three of each, in order, none skipped.
  for (int n : copies) EXPECT_TRUE(n == 2 || n == 3) << n;
}

TEST(SixelImage, EnlargingMakesEveryPixelABlock) {
  GraphicsPixels pixels{};
  pixels[0][0] = true;
  pixels[199][639] = true;
  pixels[100][320] = true;
  const PictureSize size{1280, 960};
  const std::vector<uint8_t> picture = scalePicture(pixels, size);
  int count = 0;
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 1280; ++x) {
      const bool expected = pixels[static_cast<size_t>(y * 200 / 960)][static_cast<size_t>(x / 2)];
      ASSERT_EQ(lit(picture, size, x, y), expected) << x << "," << y;
      count += expected ? 1 : 0;
    }
  }
  // Rows 0 and 100 take five rows of 960 (4.8 a row), row 199 the last four.
  EXPECT_EQ(count, (5 + 5 + 4) * 2);
}

TEST(SixelImage, ReducingKeepsEveryLine) {
  // One-pixel lines in every direction; a reduced picture must show each of
  // them in every row (or column) it crosses, and nothing where none is.
  GraphicsPixels pixels{};
  for (size_t y = 0; y < 200; ++y) pixels[y][317] = true;  // vertical
  for (size_t x = 0; x < 640; ++x) pixels[101][x] = true;  // horizontal
  for (const PictureSize size : {PictureSize{433, 325}, PictureSize{320, 240}}) {
    const std::vector<uint8_t> picture = scalePicture(pixels, size);
    ASSERT_EQ(picture.size(), static_cast<size_t>(size.width * size.height));
    int rowsWithLine = 0, columnsWithLine = 0;
    for (int y = 0; y < size.height; ++y) {
      bool any = false;
      for (int x = 0; x < size.width; ++x) any = any || lit(picture, size, x, y);
      rowsWithLine += any ? 1 : 0;
    }
    for (int x = 0; x < size.width; ++x) {
      bool any = false;
      for (int y = 0; y < size.height; ++y) any = any || lit(picture, size, x, y);
      columnsWithLine += any ? 1 : 0;
    }
    EXPECT_EQ(rowsWithLine, size.height) << size.width;
    EXPECT_EQ(columnsWithLine, size.width) << size.width;
    // Away from the two lines the picture is dark.
    EXPECT_FALSE(lit(picture, size, 0, 0));
    EXPECT_FALSE(lit(picture, size, size.width - 1, size.height - 1));
  }
}

TEST(SixelImage, EncodesTwoColoursThatDecodeToThePicture) {
  const GraphicsPixels pixels = distinctRows();
  const PictureSize size{640, 480};
  const std::vector<uint8_t> picture = scalePicture(pixels, size);
  std::string sixel = encodeSixel(picture, size);
  ASSERT_GE(sixel.size(), 4u);
  EXPECT_EQ(sixel.substr(0, 2), "\x1bP");
  EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");

  unsigned char* indices = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  ASSERT_EQ(sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                             static_cast<int>(sixel.size()), &indices, &width, &height, &palette,
                             &colours, nullptr),
            SIXEL_OK);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  ASSERT_GE(colours, 2);
  for (int i = 0; i < width * height && width == 640 && height == 480; ++i) {
    const unsigned char* rgb = palette + size_t{3} * indices[i];
    const bool white = rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255;
    const bool black = rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
    ASSERT_TRUE(white || black) << i;
    ASSERT_EQ(white, picture[static_cast<size_t>(i)] != 0) << i % 640 << "," << i / 640;
  }
  std::free(indices);
  std::free(palette);

  EXPECT_EQ(encodeSixel(picture, PictureSize{640, 479}), "");  // the size must fit the bytes
}

}  // namespace
}  // namespace travero
