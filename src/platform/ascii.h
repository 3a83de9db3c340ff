// SPDX-License-Identifier: GPL-2.0-or-later
// ASCII character classes shared by every input rule. Each rule that skips
// blanks names its own set here, so that where the rules differ they differ
// on purpose: typed lines, survey files and field readings grew up apart and
// each kept its own idea of a blank.
#pragma once

#include <cstdint>
#include <string_view>

namespace travero {

// A set of blank characters; every member is a control character or the
// space (below 64), so the set is one word.
class BlankSet {
 public:
  constexpr explicit BlankSet(std::string_view members) {
    for (char c : members) bits_ |= uint64_t{1} << static_cast<unsigned char>(c);
  }
  constexpr bool contains(char c) const {
    const auto code = static_cast<unsigned char>(c);
    return code < 64 && ((bits_ >> code) & 1) != 0;
  }
  constexpr bool empty() const { return bits_ == 0; }

 private:
  uint64_t bits_ = 0;
};

// No blanks at all: a number that may hold none.
inline constexpr BlankSet kNoBlanks{""};
// The line prompt: around items and numbers of a typed line.
inline constexpr BlankSet kLinePromptBlanks{" \t\n"};
// The survey file reader: around values; a tab is part of a value.
inline constexpr BlankSet kFileBlanks{" "};
// The measurement parser: anywhere in a field reading, even between digits.
inline constexpr BlankSet kMeasurementBlanks{" \t\n\r"};

constexpr bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// "a".."z" become "A".."Z" (and back); every other byte is unchanged.
constexpr char upperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The same texts but for the case of their ASCII letters.
constexpr bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.length() != b.length()) return false;
  for (size_t i = 0; i < a.length(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

}  // namespace travero
