// Writes a one-bit picture as a PNG file (libpng), lit pixels white on black
// as the screen shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace travero {

// `pixels` holds width * height values, row by row, 0 or 1. False when the
// file could not be written.
bool writeMonochromePng(const std::string& path, int width, int height,
                        const std::vector<uint8_t>& pixels);

}  // namespace travero
