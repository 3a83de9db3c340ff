// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace travero {

namespace {

// A float's 24-bit significand times a power of five up to 5^51 needs up to
// 128 bits (the smallest normal floats and the largest subnormals come
// closest), and so does the largest float itself.
using Wide = unsigned __int128;

template <size_t N>
constexpr std::array<Wide, N> powersOf(unsigned base) {
  std::array<Wide, N> powers{};
  Wide power = 1;
  for (Wide& p : powers) {
    p = power;
    power *= base;
  }
  return powers;
}

constexpr auto kPowersOfFive = powersOf<52>(5);  // 5^0 .. 5^51: the scale of the smallest float
constexpr auto kPowersOfTen = powersOf<33>(10);  // 10^0 .. 10^32: that of the largest

// A 24-bit significand times 5^17 or less fits in 64 bits.
constexpr int kWordScale = 17;

constexpr uint32_t kSevenDigitsEnd = 10'000'000;

// |value| = significand x 2^exponent, for a finite float other than zero.
struct Binary {
  uint32_t significand;
  int exponent;
};

Binary binaryOf(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  const uint32_t biased = (bits >> 23) & 0xFF;
  const uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0) return {fraction, -149};  // subnormal
  return {fraction | 0x800000, static_cast<int>(biased) - 150};
}

// floor(|value| x 10^scale), for a result below 10^8, and whether what is
// dropped is at least one half.
struct Scaled {
  uint64_t whole;
  bool halfOrMore;
};

Scaled scaled(Binary b, int scale) {
  if (scale >= 0) {
    // x 10^scale is x 5^scale then x 2^scale: one product and one shift.
    const int shift = -(b.exponent + scale);
    if (scale <= kWordScale && shift > 0 && shift < 64) {
      // The figures of most surveys: the product fits in a word.
      const uint64_t product = uint64_t{b.significand} *
                               static_cast<uint64_t>(kPowersOfFive[static_cast<size_t>(scale)]);
      return {product >> shift, ((product >> (shift - 1)) & 1) != 0};
    }
    const Wide product = Wide{b.significand} * kPowersOfFive[static_cast<size_t>(scale)];
    if (shift <= 0) return {static_cast<uint64_t>(product << -shift), false};
    return {static_cast<uint64_t>(product >> shift), ((product >> (shift - 1)) & 1) != 0};
  }
  // Ten million or more: a float that large is a whole number.
  const Wide whole = Wide{b.significand} << b.exponent;
  const Wide divisor = kPowersOfTen[static_cast<size_t>(-scale)];
  if (whole <= UINT64_MAX) {
    const auto w = static_cast<uint64_t>(whole);
    const auto d = static_cast<uint64_t>(divisor);
    return {w / d, 2 * (w % d) >= d};
  }
  return {static_cast<uint64_t>(whole / divisor), 2 * (whole % divisor) >= divisor};
}

// |value| rounded to seven significant digits, halves up, on its exact
// binary value: digits in [10^6, 10^7) times 10^(exponent - 6).
struct Seven {
  uint32_t digits;
  int exponent;
};

// |value| lies in [2^top, 2^(top + 1)), so the power of ten of its first
// digit is floor(top x log10 2) or one more.
constexpr int estimateOf(int top) {
  return (top * 78913) >> 18;  // floor(top x log10 2) for |top| < 1650
}

// x (floor(|value| x 10^scale), below 10^8, and whether what was dropped
// is at least one half) rounded to seven digits with their power of ten,
// for a scale that gives seven or eight digits: one power more when x has
// eight. Halves up on the exact value: x rounded by its last digit is
// floor((x + 5) / 10), whatever was dropped below x. A carry that adds a
// digit to the power makes 10^7 into 10^6.
Seven sevenOfScaled(Scaled s, int estimate) {
  const auto whole = static_cast<uint32_t>(s.whole);
  const bool more = whole >= kSevenDigitsEnd;
  uint32_t digits = more ? (whole + 5) / 10 : whole + (s.halfOrMore ? 1 : 0);
  int exponent = estimate + (more ? 1 : 0);
  if (digits >= kSevenDigitsEnd) {
    digits /= 10;
    ++exponent;
  }
  return {digits, exponent};
}

// For a normal float, the power of ten of its first digit, and so the
// scale to seven digits and its shift, depend on the exponent and on
// whether the significand reaches the one power of ten that may lie in its
// binade: per biased exponent, that significand, and for each side of it
// the factor and the shift of scaled()'s product in a word, where it fits
// one. So a value is scaled straight to seven digits, with no eighth to
// round away.
struct WordScale {
  uint64_t five = 0;  // 5^scale; 0 where the product does not fit a word
  int shift = 0;
  int exponent = 0;  // the power of ten of the first digit
};

struct WordScales {
  // The least significand whose value reaches 10^(estimate + 1) (none,
  // 2^24, where no word's product applies; 0 for the subnormals, whose
  // scales are all general).
  std::array<uint32_t, 255> nextPowerAt{};
  std::array<std::array<WordScale, 2>, 255> scales{};  // below it, and from it on
};

constexpr WordScales kWordScales = [] {
  WordScales table;
  constexpr uint32_t kNever = uint32_t{1} << 24;  // above every significand
  for (int biased = 1; biased < 255; ++biased) {
    const auto at = static_cast<size_t>(biased);
    const int exponent = biased - 150;  // |value| = significand x 2^exponent
    const int estimate = estimateOf(biased - 127);
    // The least significand m with m x 2^exponent >= 10^(estimate + 1),
    // where the word's products apply (10^-10 to 10^7 and 2^-64 to 2^0 are
    // exact in 128 bits).
    const int power = estimate + 1;
    table.nextPowerAt[at] = kNever;
    if (power >= -10 && power <= 7 && exponent >= -64 && exponent <= 0) {
      const Wide threshold =
          power >= 0 ? kPowersOfTen[static_cast<size_t>(power)] << -exponent
                     : ((Wide{1} << -exponent) + kPowersOfTen[static_cast<size_t>(-power)] - 1) /
                           kPowersOfTen[static_cast<size_t>(-power)];
      if (threshold < kNever) table.nextPowerAt[at] = static_cast<uint32_t>(threshold);
    }
    for (int more = 0; more < 2; ++more) {
      const int scale = 6 - estimate - more;
      const int shift = -(exponent + scale);
      if (scale >= 0 && scale <= kWordScale && shift > 0 && shift < 64) {
        table.scales[at][static_cast<size_t>(more)] = {
            static_cast<uint64_t>(kPowersOfFive[static_cast<size_t>(scale)]), shift,
            estimate + more};
      }
    }
  }
  return table;
}();

// The seven digits of a value no word's product scales: out of line.
[[gnu::noinline]] Seven sevenInGeneral(float value) {
  const Binary b = binaryOf(value);
  const int estimate = estimateOf(b.exponent + std::bit_width(b.significand) - 1);
  return sevenOfScaled(scaled(b, 6 - estimate), estimate);
}

[[gnu::always_inline]] inline Seven sevenOf(float value) {
  // The figures of most surveys take a word's product, found by the
  // exponent and the significand; the others are scaled in general.
  const auto bits = std::bit_cast<uint32_t>(value);
  const auto biased = static_cast<size_t>((bits >> 23) & 0xFF);  // never 255: value is finite
  const uint32_t significand = (bits & 0x7FFFFF) | 0x800000;
  const bool more = significand >= kWordScales.nextPowerAt[biased];
  const WordScale& word = kWordScales.scales[biased][more ? 1 : 0];
  if (word.five == 0) return sevenInGeneral(value);
  const uint64_t product = uint64_t{significand} * word.five;
  // Whether a digit rounds up is as likely as not: added, not jumped on.
  auto digits =
      static_cast<uint32_t>((product >> word.shift) + ((product >> (word.shift - 1)) & 1));
  int exponent = word.exponent;
  // A carry that adds a digit to the power: 10^7 becomes 10^6.
  const uint32_t carry = digits >= kSevenDigitsEnd ? 1 : 0;
  digits -= (0 - carry) & (kSevenDigitsEnd - kSevenDigitsEnd / 10);
  exponent += static_cast<int>(carry);
  return {digits, exponent};
}

// "00" to "99": digits are written two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * static_cast<size_t>(i)] = static_cast<char>('0' + i / 10);
    pairs[2 * static_cast<size_t>(i) + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The seven digits of 10^6 .. 10^7 - 1, two at a time.
void putSevenDigits(char* out, uint32_t digits) {
  const uint32_t high = digits / 10000;  // the first three
  const uint32_t low = digits % 10000;
  out[0] = static_cast<char>('0' + high / 100);
  std::memcpy(out + 1, &kDigitPairs[size_t{2} * (high % 100)], 2);
  std::memcpy(out + 3, &kDigitPairs[size_t{2} * (low / 100)], 2);
  std::memcpy(out + 5, &kDigitPairs[size_t{2} * (low % 100)], 2);
}

// The figure is laid out from its seven digits by copies of eight bytes,
// each of which may run past what it needs (the next copy or the caller
// writes over the rest): a figure touches at most 15 bytes.
static_assert(kNumberTextRoom >= 1 + 15);  // the sign, then the figure

// The body of a finite value other than zero: plain (digits, point) where
// that takes at most seven digits and seven zeros, else the exponent form.
char* putFigure(char* out, float value) {
  const Seven seven = sevenOf(value);
  char d[16] = {};  // the seven digits, and room for a copy of eight from any of them
  putSevenDigits(d, seven.digits);
  int n = 7;  // significant digits: the trailing zeros dropped
  for (uint32_t rest = seven.digits; n > 1 && rest % 10 == 0; rest /= 10) --n;
  const int x = seven.exponent;  // |value| = d.ddddddd x 10^x
  const int e = x - n + 1;       // |value| = n digits x 10^e
  if (std::abs(e) <= 7 && x + 1 <= 7) {
    if (e >= 0) {  // a whole number: its digits are the first x + 1 of the seven
      std::memcpy(out, d, 8);
      return out + x + 1;
    }
    if (x >= 0) {  // x + 1 digits, the point, the rest
      std::memcpy(out, d, 8);
      out[x + 1] = '.';
      std::memcpy(out + x + 2, d + x + 1, 8);
      return out + n + 1;
    }
    *out++ = '.';  // the point, zeros, the digits
    std::memset(out, '0', 8);
    out += -(x + 1);
    std::memcpy(out, d, 8);
    return out + n;
  }
  *out++ = d[0];
  if (n > 1) {
    *out++ = '.';
    std::memcpy(out, d + 1, 8);
    out += n - 1;
  }
  *out++ = 'E';
  *out++ = x < 0 ? '-' : '+';
  return putDigits(out, static_cast<uint32_t>(std::abs(x)), 2);
}

}  // namespace

char* putDigits(char* out, uint32_t digits, int count) {
  char* p = out + count;
  for (int left = count; left >= 2; left -= 2) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[size_t{2} * (digits % 100)], 2);
    digits /= 100;
  }
  if (p != out) *--p = static_cast<char>('0' + digits % 10);
  return out + count;
}

SevenDigits sevenSignificantDigits(float value) {
  SevenDigits result;
  if (value == 0.0f) {
    result.digits = "0000000";
    return result;
  }
  const Seven seven = sevenOf(value);
  result.digits.resize(7);
  putDigits(result.digits.data(), seven.digits, 7);
  result.exponent = seven.exponent;
  return result;
}

char* putNumberText(float value, char* out) {
  // Told apart by the bits: a zero has none but the sign, a NaN is above
  // the infinity.
  const auto bits = std::bit_cast<uint32_t>(value);
  const uint32_t magnitude = bits & 0x7FFFFFFF;
  constexpr uint32_t kInfinity = 0x7F800000;
  *out++ = (bits >> 31) != 0 && magnitude != 0 ? '-' : ' ';
  if (magnitude == 0 || magnitude > kInfinity) {
    *out++ = '0';
  } else if (magnitude == kInfinity) {
    // The largest a single-precision field has ever shown.
    constexpr std::string_view kLargest = "1.701412E+38";
    out = std::copy(kLargest.begin(), kLargest.end(), out);
  } else {
    out = putFigure(out, value);
  }
  *out++ = ' ';
  return out;
}

std::string numberText(float value) {
  char text[kNumberTextRoom];
  return std::string(text, putNumberText(value, text));
}

std::string wholeNumberText(long value) {
  char text[24];
  text[0] = value < 0 ? '-' : ' ';
  // The magnitude as unsigned, so that the most negative value has one too.
  const unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  char* end = std::to_chars(text + 1, text + sizeof text - 1, magnitude).ptr;
  *end++ = ' ';
  return std::string(text, end);
}

}  // namespace travero
