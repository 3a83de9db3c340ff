// SPDX-License-Identifier: GPL-2.0-or-later
// The one scanner of numbers in text, typed or stored: an optional sign,
// digits with at most one point (one digit at least, before or after it),
// then optionally an exponent: E or D (either case), an optional sign and
// digits. The value is the double nearest the text, whatever the locale.
//
// Three input rules read numbers, each with its own option set:
//   the line prompt      no blank inside; "1E" (an exponent without digits)
//                        is no number at all
//   the survey file      no blank inside; "1E" reads as 1
//   field readings       the measurement blanks are skipped anywhere, even
//                        before the sign and between digits; "1E" reads as 1
// What a rule does when there is no number (ask again, take 0) and how it
// narrows the value to single precision is the caller's part.
#pragma once

#include <array>
#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"

namespace travero {

struct NumberRules {
  BlankSet blanksInside;     // skipped before the number and anywhere in it
  bool exponentNeedsDigits;  // false: an E without digits ends the number before it
};

inline constexpr NumberRules kLinePromptNumbers{kNoBlanks, true};
inline constexpr NumberRules kFileNumbers{kNoBlanks, false};
inline constexpr NumberRules kMeasurementNumbers{kMeasurementBlanks, false};

struct ScannedNumber {
  bool found = false;  // false: the text does not begin with a number
  double value = 0;    // 0 when none; beyond a double's range: infinity or 0
  size_t used = 0;     // characters up to the end of the number, 0 when none
};

// The number at the start of `text` under `rules`.
ScannedNumber scanNumber(std::string_view text, const NumberRules& rules);

struct FileNumber {
  float value = 0;
  size_t used = 0;
};

// The survey file's number at the start of `text`: the double nearest the
// text narrowed to single precision (which may round twice, as files have
// always been read), the largest single of its sign beyond that range, 0
// when the text begins with no number. It looks no further than the first
// character that cannot continue the number (for "1E+x", the "x"), so a
// reader that holds a whole value of the file can call it in place.
FileNumber scanFileNumber(std::string_view text);

// scanFileNumber of the bytes from `text` on, read in one pass with no bound
// to check: the bytes must run on to one that cannot continue a number (a
// line end, a blank, a comma), as in a reader's buffer that keeps a line end
// just past its last byte. Gives what scanFileNumber gives for the text up
// to that byte.
FileNumber scanFileNumberAt(const char* text);

// The bytes past `end` that readShortFileNumber may read.
inline constexpr size_t kShortNumberReadAhead = 8;

// Whether [text, end) is a number in the short form the file itself writes:
// an optional sign, then at most eight bytes of digits with at most one
// point among them (one digit at least), nothing else. If so, `value` is
// what scanFileNumber gives for that text; if not, `value` is left alone.
// The bytes are read a word at a time: the kShortNumberReadAhead bytes from
// `end` on must be readable, whatever they hold. Inline, for a reader that
// knows where a value ends and calls this for each of its numbers.
bool readShortFileNumber(const char* text, const char* end, float& value);
// The same for [digits, end) with its sign, if any, already read: a reader
// that sees the sign where it looks anyway reads it once.
bool readShortFileDigits(const char* digits, const char* end, bool negative, float& value);

// The rest of this header is that function's body.
namespace short_number {

constexpr uint64_t kEveryByte = 0x0101010101010101;

// The top bit of each byte of `word` set where the byte is no digit (its
// bytes are a text's, the first the lowest). A byte 0x8A or more above "0"
// carries into the next byte and may mark it too, but a mark is never lost:
// every byte that is no digit is marked, and a digit is marked only above
// one that is not.
constexpr uint64_t nonDigitsOf(uint64_t word) {
  const uint64_t x = word ^ (kEveryByte * '0');  // a digit becomes 0..9, anything else more
  return ((x + kEveryByte * 0x76) | x) & (kEveryByte * 0x80);
}

// Eight digit values, one a byte (the lowest byte the most significant
// digit), as one number: pairs, then fours, then the eight, each step a
// multiplication for every group at once.
constexpr uint32_t eightDigitsOf(uint64_t digits) {
  digits = digits * 10 + (digits >> 8);  // each even byte: two digits
  constexpr uint64_t kPairs = 0x000000FF000000FF;
  digits = ((digits & kPairs) * (100 + (uint64_t{1000000} << 32)) +
            ((digits >> 16) & kPairs) * (1 + (uint64_t{10000} << 32))) >>
           32;
  return static_cast<uint32_t>(digits);
}

// 10^k of either sign: a divisor that gives the quotient its sign (and
// "-0" its -0) takes no step of its own.
inline constexpr std::array<std::array<double, 8>, 2> kSignedPowersOfTen = {{
    {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7},
    {-1e0, -1e1, -1e2, -1e3, -1e4, -1e5, -1e6, -1e7},
}};

}  // namespace short_number

inline bool readShortFileDigits(const char* digitsAt, const char* end, bool negative,
                                float& value) {
  // The digits as one integer over a power of ten: both exact doubles, so
  // the one division rounds the exact value once, as the scanner's own fast
  // path does; then to single precision. That needs arithmetic no wider
  // than double, and the bytes of a word laid out lowest first.
#if FLT_EVAL_METHOD == 0
  if constexpr (std::endian::native == std::endian::little) {
    const ptrdiff_t length = end - digitsAt;
    if (length < 1 || length > 8) return false;
    uint64_t word;
    std::memcpy(&word, digitsAt, sizeof word);
    int unused = 64 - 8 * static_cast<int>(length);  // the bits of the word past the number
    const uint64_t stops = short_number::nonDigitsOf(word) & (~uint64_t{0} >> unused);
    uint64_t digits = word ^ (short_number::kEveryByte * '0');
    int fractionDigits = 0;
    if (stops != 0) {
      // One byte that is no digit, a point, and a digit beside it: the
      // digits after the point move down over it.
      const int point = std::countr_zero(stops) / 8;
      if ((stops & (stops - 1)) != 0 || static_cast<char>(word >> (8 * point)) != '.' ||
          length == 1) {
        return false;
      }
      fractionDigits = static_cast<int>(length) - 1 - point;
      const uint64_t before = (stops >> 7) - 1;  // the bytes before the point
      digits = (digits & before) | ((digits >> 8) & ~before);
      unused += 8;
    }
    // The digits at the top of the word, zeros below them.
    const uint32_t significand = short_number::eightDigitsOf(digits << unused);
    value = static_cast<float>(
        significand /
        short_number::kSignedPowersOfTen[negative][static_cast<size_t>(fractionDigits)]);
    return true;
  }
#endif
  (void)digitsAt;
  (void)end;
  (void)negative;
  (void)value;
  return false;
}

inline bool readShortFileNumber(const char* text, const char* end, float& value) {
  const bool hasSign = *text == '-' || *text == '+';
  return readShortFileDigits(text + (hasSign ? 1 : 0), end, *text == '-', value);
}

}  // namespace travero
