// SPDX-License-Identifier: GPL-2.0-or-later
// Writing a character as UTF-8, the one encoding of the screen, the
// terminal, the transcript and the exporter's formats.
#pragma once

#include <string>

namespace travero {

// Appends `c` (a Unicode scalar value) to `out` in UTF-8.
void appendUtf8(std::string& out, char32_t c);

// `c` in UTF-8.
inline std::string encodeUtf8(char32_t c) {
  std::string out;
  appendUtf8(out, c);
  return out;
}

}  // namespace travero
