// SPDX-License-Identifier: GPL-2.0-or-later
// Number text: the one printed form of numbers on screen, printer and in
// files. Up to 7 significant digits, a leading space or "-", one trailing
// space, exponent form outside the plain range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace travero {

// A single-precision value, rounded from its exact binary value to 7
// significant digits with halves going up (12345665 gives " 1.234567E+07 ").
std::string numberText(float value);

// The longest number text, "-1.234567E+07 ".
inline constexpr size_t kNumberTextMax = 14;
// The room putNumberText needs: it may write past the text's end.
inline constexpr size_t kNumberTextRoom = 24;
// Writes numberText(value) at `out`, which has room for kNumberTextRoom
// bytes, and returns the end of the text (the bytes after it are left
// undefined): number text without a string of its own, for a writer that
// fills a buffer.
char* putNumberText(float value, char* out);

// |value| rounded the same way, for other layouts of the same figure: seven
// digits (zeros kept) and the power of ten of the first. A zero value gives
// "0000000" and 0; `value` must be finite.
struct SevenDigits {
  std::string digits;
  int exponent = 0;
};
SevenDigits sevenSignificantDigits(float value);
// Writes the last `count` decimal digits of `digits` (zeros before it where
// it has fewer) at `out` and returns the end: two digits at a time.
char* putDigits(char* out, uint32_t digits, int count);

// A whole-number value: sign character, digits, one space.
std::string wholeNumberText(long value);

}  // namespace travero
