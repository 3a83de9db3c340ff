// SPDX-License-Identifier: GPL-2.0-or-later
// Writes a one-bit picture as a PNG file (libpng), lit pixels white on black
// as the screen shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace travero {

enum class PictureWrite {
  kWritten,
  kNameTaken,  // something is there under that name already: nothing written
  kFailed,
};

// `pixels` holds width * height values, row by row, 0 or 1. The file is
// always made new: never through a link, never over anything there. One
// that cannot be written whole is removed again.
PictureWrite writeMonochromePng(const std::string& path, int width, int height,
                                const std::vector<uint8_t>& pixels);

}  // namespace travero
