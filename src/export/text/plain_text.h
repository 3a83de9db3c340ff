// SPDX-License-Identifier: GPL-2.0-or-later
// Plain text for printing and mailing: UTF-8 lines of at most 79
// characters, a character one column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace travero {

inline constexpr size_t kPlainWidth = 79;

// The characters of a UTF-8 text.
size_t textWidth(std::string_view utf8);

// A field of a line of columns.
struct TextColumn {
  std::string text;
  size_t width = 0;
  bool right = false;  // aligned to its right edge
};

// The columns side by side, one blank between, each padded to its width; a
// text wider than its column pushes the next ones along as far as their
// own padding does not take it up. Trailing blanks dropped.
std::string columnLine(const std::vector<TextColumn>& columns);

// `words` set one blank apart in lines of at most `width` characters, each
// line after the first indented by `indent` blanks (less than `width`). A
// word may hold blanks ("N 12°30' E"): it is kept whole unless it is longer
// than a line, and is then broken where the line ends.
std::vector<std::string> wrapWords(const std::vector<std::string>& words, size_t indent,
                                   size_t width = kPlainWidth);

// A text's words: what stands between its blanks.
std::vector<std::string> textWords(std::string_view text);

// wrapWords of a text's words.
std::vector<std::string> wrapText(std::string_view text, size_t indent, size_t width = kPlainWidth);

}  // namespace travero
