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
    const Wide product = Wide{b.significand} * kPowersOfFive[static_cast<size_t>(scale)];
    const int shift = -(b.exponent + scale);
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

Seven sevenOf(float value) {
  const Binary b = binaryOf(value);
  // |value| lies in [2^top, 2^(top + 1)), so the power of ten of its first
  // digit is floor(top x log10 2) or one more.
  const int top = b.exponent + std::bit_width(b.significand) - 1;
  int exponent = (top * 78913) >> 18;  // floor(top x log10 2) for |top| < 1650
  Scaled s = scaled(b, 6 - exponent);
  if (s.whole >= kSevenDigitsEnd) {
    // One power more: floor(x / 10) is floor(|value| x 10^(scale - 1)), and
    // what that drops is a half or more just when x ends in 5 to 9.
    s = {s.whole / 10, s.whole % 10 >= 5};
    ++exponent;
  }
  auto digits = static_cast<uint32_t>(s.whole) + (s.halfOrMore ? 1 : 0);
  if (digits == kSevenDigitsEnd) {  // the carry adds a digit to the power
    digits /= 10;
    ++exponent;
  }
  return {digits, exponent};
}

// "00" to "99": digits are written two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

constexpr std::array<uint32_t, 8> kWholePowersOfTen = {1,     10,     100,     1000,
                                                       10000, 100000, 1000000, 10000000};

// Writes `count` digits of `digits` (most significant first) at `out`.
char* putDigits(char* out, uint32_t digits, int count) {
  char* p = out + count;
  for (int left = count; left >= 2; left -= 2) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * (digits % 100)], 2);
    digits /= 100;
  }
  if (p != out) *--p = static_cast<char>('0' + digits % 10);
  return out + count;
}

char* putZeros(char* out, int count) {
  for (int i = 0; i < count; ++i) *out++ = '0';
  return out;
}

// The body of a finite value other than zero.
char* putFigure(char* out, float value) {
  const Seven seven = sevenOf(value);
  uint32_t digits = seven.digits;
  int n = 7;
  while (n > 1 && digits % 10 == 0) {
    digits /= 10;
    --n;
  }
  const int e = seven.exponent - n + 1;  // |value| = digits x 10^e
  if (std::abs(e) <= 7 && n + e <= 7) {
    if (e >= 0) return putZeros(putDigits(out, digits, n), e);
    if (n + e > 0) {
      const uint32_t tail = kWholePowersOfTen[static_cast<size_t>(-e)];
      out = putDigits(out, digits / tail, n + e);
      *out++ = '.';
      return putDigits(out, digits % tail, -e);
    }
    *out++ = '.';
    return putDigits(putZeros(out, -(n + e)), digits, n);
  }
  const uint32_t tail = kWholePowersOfTen[static_cast<size_t>(n - 1)];
  out = putDigits(out, digits / tail, 1);
  if (n > 1) {
    *out++ = '.';
    out = putDigits(out, digits % tail, n - 1);
  }
  *out++ = 'E';
  *out++ = seven.exponent < 0 ? '-' : '+';
  return putDigits(out, static_cast<uint32_t>(std::abs(seven.exponent)), 2);
}

}  // namespace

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
  *out++ = std::signbit(value) && value != 0.0f ? '-' : ' ';
  if (value == 0.0f || std::isnan(value)) {
    *out++ = '0';
  } else if (std::isinf(value)) {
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
  char text[kNumberTextMax];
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
