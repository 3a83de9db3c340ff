// SPDX-License-Identifier: GPL-2.0-or-later
// Reading back the pictures the program makes, for tests: a PNG file as
// grey levels, and a sixel image as the grey level of each pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace travero::testing {

// A picture, one grey level (0 black .. 255 white) a pixel, row by row.
struct GreyPicture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<uint8_t> grey;  // empty when the picture could not be read
  uint8_t at(unsigned x, unsigned y) const { return grey[size_t{y} * width + x]; }
};

// The PNG file at `path`.
GreyPicture readPng(const std::string& path);

// A sixel image, from its ESC P to its ESC backslash, decoded by libsixel.
GreyPicture decodeSixel(std::string sixel);

}  // namespace travero::testing
