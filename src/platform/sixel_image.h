// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics screen as a sixel image: its 640 by 200 pixels in the shape
// they had on a 4:3 monitor (each row 2.4 times as tall as a pixel is wide,
// so 640 by 480), scaled to fit a terminal's text area, and encoded by
// libsixel in two colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture_display.h"

namespace travero {

struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The size of the picture in an area of `areaWidth` by `areaHeight` pixels:
// 640 by 480 times the largest whole factor that fits, up to kLargestFactor,
// so that every screen pixel becomes the same block of terminal pixels; in
// an area smaller than 640 by 480, the largest 4:3 size that fits. Nothing
// when the area is empty.
constexpr int kLargestFactor = 4;
PictureSize fittedPictureSize(int64_t areaWidth, int64_t areaHeight);

// The pixels scaled to `size`, one byte a pixel (0 or 1), row by row.
// Enlarging repeats whole pixels and whole rows (row y of a 480-row picture
// is screen row y * 200 / 480, rounded down); reducing lights a pixel when
// any screen pixel it covers is lit, so that no line disappears.
std::vector<uint8_t> scalePicture(const GraphicsPixels& pixels, PictureSize size);

// The sixel image (from its DCS introducer to its string terminator) of a
// picture made by scalePicture: 0 black, 1 white. Empty when libsixel fails.
std::string encodeSixel(const std::vector<uint8_t>& picture, PictureSize size);

}  // namespace travero
