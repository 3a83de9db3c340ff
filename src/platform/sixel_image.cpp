// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sixel_image.h"

#include <sixel.h>

#include <algorithm>
#include <memory>

namespace travero {

namespace {

constexpr int kShapeWidth = 640;   // the 4:3 shape of the screen, in
constexpr int kShapeHeight = 480;  // pixels as wide as the screen's

// The screen pixels (first..last) that output pixel `i` of `outCount` covers
// on an axis of `inCount` screen pixels.
struct Span {
  int first;
  int last;
};

std::vector<Span> spans(int inCount, int outCount) {
  std::vector<Span> result(static_cast<size_t>(outCount));
  for (int i = 0; i < outCount; ++i) {
    const int64_t from = int64_t{i} * inCount;
    const int first = static_cast<int>(from / outCount);
    int last = first;
    if (outCount < inCount) {
      // Every screen pixel the output pixel touches, even in part.
      const int64_t to = int64_t{i + 1} * inCount;
      last = static_cast<int>((to + outCount - 1) / outCount) - 1;
    }
    result[static_cast<size_t>(i)] = {first, std::min(last, inCount - 1)};
  }
  return result;
}

struct OutputDeleter {
  void operator()(sixel_output_t* output) const { sixel_output_unref(output); }
};
struct DitherDeleter {
  void operator()(sixel_dither_t* dither) const { sixel_dither_unref(dither); }
};

int appendBytes(char* data, int size, void* target) {
  static_cast<std::string*>(target)->append(data, static_cast<size_t>(size));
  return size;
}

}  // namespace

PictureSize fittedPictureSize(int64_t areaWidth, int64_t areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0) return {};
  const int64_t factor =
      std::min({areaWidth / kShapeWidth, areaHeight / kShapeHeight, int64_t{kLargestFactor}});
  if (factor >= 1) {
    return {static_cast<int>(kShapeWidth * factor), static_cast<int>(kShapeHeight * factor)};
  }
  // Too small for the whole shape: as wide as the area, or as tall (either
  // way within 640 by 480).
  if (areaWidth * 3 <= areaHeight * 4) {
    return {static_cast<int>(areaWidth), static_cast<int>(std::max<int64_t>(1, areaWidth * 3 / 4))};
  }
  return {static_cast<int>(std::max<int64_t>(1, areaHeight * 4 / 3)), static_cast<int>(areaHeight)};
}

std::vector<uint8_t> scalePicture(const GraphicsPixels& pixels, PictureSize size) {
  if (size.width <= 0 || size.height <= 0) return {};
  const std::vector<Span> columns = spans(kGraphicsWidth, size.width);
  const std::vector<Span> rows = spans(kGraphicsHeight, size.height);
  std::vector<uint8_t> picture(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
  size_t at = 0;
  for (const Span& row : rows) {
    for (const Span& column : columns) {
      bool lit = false;
      for (int y = row.first; y <= row.last && !lit; ++y) {
        for (int x = column.first; x <= column.last && !lit; ++x) {
          lit = pixels[static_cast<size_t>(y)][static_cast<size_t>(x)];
        }
      }
      picture[at++] = lit ? 1 : 0;
    }
  }
  return picture;
}

std::string encodeSixel(const std::vector<uint8_t>& picture, PictureSize size) {
  if (size.width <= 0 || size.height <= 0 ||
      picture.size() != static_cast<size_t>(size.width) * static_cast<size_t>(size.height)) {
    return {};
  }
  std::string out;
  sixel_output_t* rawOutput = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&rawOutput, appendBytes, &out, nullptr))) return {};
  std::unique_ptr<sixel_output_t, OutputDeleter> output(rawOutput);
  sixel_dither_t* rawDither = nullptr;
  if (SIXEL_FAILED(sixel_dither_new(&rawDither, 2, nullptr))) return {};
  std::unique_ptr<sixel_dither_t, DitherDeleter> dither(rawDither);
  // The picture's bytes are indices into this palette of two colours.
  unsigned char palette[] = {0, 0, 0, 255, 255, 255};
  sixel_dither_set_palette(dither.get(), palette);
  sixel_dither_set_pixelformat(dither.get(), SIXEL_PIXELFORMAT_PAL8);
  // sixel_encode takes the pixels as a buffer it may change: it gets a copy.
  std::vector<uint8_t> copy = picture;
  if (SIXEL_FAILED(
          sixel_encode(copy.data(), size.width, size.height, 1, dither.get(), output.get()))) {
    return {};
  }
  return out;
}

}  // namespace travero
