// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/number_format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/number_text.h"

namespace travero {

namespace {

// A positive decimal: `count` digits, the last not 0, times 10^power.
struct Decimal {
  uint32_t digits = 0;
  int count = 0;
  int power = 0;
  int first() const { return power + count - 1; }  // the power of ten of the first digit
};

template <typename Number, size_t N>
constexpr std::array<Number, N> powersOfTen() {
  std::array<Number, N> powers{};
  Number power = 1;
  for (Number& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}

constexpr auto kFloatPowers = powersOfTen<float, 11>();     // exact in a float
constexpr auto kDoublePowers = powersOfTen<double, 11>();   // and in a double
constexpr auto kWholePowers = powersOfTen<uint64_t, 20>();  // 10^0 .. 10^19
constexpr uint32_t kSevenDigitsEnd = 10'000'000;
constexpr int kWordDigits = 9;  // the most decimal digits putDigits writes from one word

// The figures laid out here lie in [2^kSmallestBinade, 2^(kLargestBinade +
// 1)): below 2^24, where a float's plain text is its shortest digits
// (above it std::to_chars writes a whole number's exact value), and not so
// small that seven digits need a power of ten a double does not hold.
constexpr int kSmallestBinade = -40;
constexpr int kLargestBinade = 23;

// For each binade [2^e, 2^(e+1)) of the floats (by its biased exponent),
// whether a float there that the seven-digit figure nearest it reads back
// as has that figure, less its trailing zeros, for its shortest text: where
// the step between floats is finer than the step between seven-digit
// figures all through the binade, at most one figure reads back as a given
// float, and it is the nearest one to it, as the shortest text is. Where
// the binade is coarser (as about 2^-20 and 2^33), outside the binades
// above, or for subnormals, zeros, infinities and NaNs, std::to_chars finds
// the text.
constexpr std::array<bool, 256> kFigureBinades = [] {
  std::array<bool, 256> figure{};
  for (int e = kSmallestBinade; e <= kLargestBinade; ++e) {
    double two = 1;  // 2^e, exactly
    for (int i = 0; i < e; ++i) two *= 2;
    for (int i = 0; i > e; --i) two /= 2;
    double ten = 1;  // the power of ten at or below it
    while (ten * 10 <= two) ten *= 10;
    while (ten > two) ten /= 10;
    // The float step 2^(e - 23) against the step of seven digits from 10^E.
    const int biased = e + 127;
    figure[static_cast<size_t>(biased)] = two / 8388608 < ten / 1e6;
  }
  return figure;
}();

constexpr auto kScales = powersOfTen<double, 23>();  // exact in a double up to 10^22

// `magnitude` x 10^scale in double precision, rounded to a whole number
// (its error, well under 10^-8, only ever shifts a figure that lies half
// way between two, and no such figure reads back as the float).
uint32_t scaledFigure(float magnitude, int scale) {
  const double value = static_cast<double>(magnitude);
  const double scaled = scale >= 0 ? value * kScales[static_cast<size_t>(scale)]
                                   : value / kScales[static_cast<size_t>(-scale)];
  const auto whole = static_cast<uint32_t>(scaled);
  return scaled - whole >= 0.5 ? whole + 1 : whole;
}

// Into `d`, the shortest decimal that reads back as `magnitude` (a
// positive float), where kFigureBinades says the nearest seven-digit figure
// gives it and it has at most seven digits; false where std::to_chars must
// be asked. Any figure that reads back as the float is the one wanted, so
// the figure need not be found exactly: one that is not reads back as
// another float, and std::to_chars is asked.
bool shortDecimal(float magnitude, Decimal& d) {
  const uint32_t biased = std::bit_cast<uint32_t>(magnitude) >> 23;
  if (!kFigureBinades[biased]) return false;
  // The power of ten of the first digit: floor(e log10 2), or one more.
  const int e = static_cast<int>(biased) - 127;
  int power = ((e * 78913) >> 18) - 6;  // of the figure's last digit
  uint32_t digits = scaledFigure(magnitude, -power);
  if (digits >= kSevenDigitsEnd) digits = scaledFigure(magnitude, -++power);
  // Seven digits, or eight where the figure reached 10^7; less its zeros.
  int count = digits >= kSevenDigitsEnd ? 8 : 7;
  for (; digits % 10 == 0; digits /= 10) {
    ++power;
    --count;
  }
  if (power < -10 || power > 10) return false;
  // Both factors are exact, so one rounding gives the float the text reads as.
  const float back = power >= 0
                         ? static_cast<float>(digits) * kFloatPowers[static_cast<size_t>(power)]
                         : static_cast<float>(digits) / kFloatPowers[static_cast<size_t>(-power)];
  if (back != magnitude) return false;  // it needs eight digits or nine
  d = {digits, count, power};
  return true;
}

// The double nearest `d` (of at most seven digits and |power| <= 10, so
// that one rounding gives it).
double doubleOf(const Decimal& d) {
  return d.power >= 0
             ? static_cast<double>(d.digits) * kDoublePowers[static_cast<size_t>(d.power)]
             : static_cast<double>(d.digits) / kDoublePowers[static_cast<size_t>(-d.power)];
}

char* putWhole(uint64_t value, char* out) {
  return std::to_chars(out, out + 20, value).ptr;
}

char* putDecimalDigits(const Decimal& d, char* out) {
  return putDigits(out, d.digits, d.count);
}

char* putZeros(int count, char* out) {
  std::memset(out, '0', static_cast<size_t>(count));
  return out + count;
}

// "1234500", "12.345" or "0.0012345".
char* putFixedDecimal(const Decimal& d, char* out) {
  const int first = d.first();
  if (d.power >= 0) return putZeros(d.power, putDecimalDigits(d, out));
  if (first < 0) {
    *out++ = '0';
    *out++ = '.';
    return putDecimalDigits(d, putZeros(-first - 1, out));
  }
  // The digits before the point and those after it.
  const int whole = first + 1;
  const int fraction = d.count - whole;
  const uint64_t scale = kWholePowers[static_cast<size_t>(fraction)];
  out = putDigits(out, static_cast<uint32_t>(d.digits / scale), whole);
  *out++ = '.';
  return putDigits(out, static_cast<uint32_t>(d.digits % scale), fraction);
}

// "1.2345e-05", the exponent of two digits at least.
char* putScientificDecimal(const Decimal& d, char* out) {
  char digits[12];
  putDecimalDigits(d, digits);
  *out++ = digits[0];
  if (d.count > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, static_cast<size_t>(d.count - 1));
    out += d.count - 1;
  }
  *out++ = 'e';
  const int first = d.first();
  *out++ = first < 0 ? '-' : '+';
  if (std::abs(first) < 10) *out++ = '0';
  return putWhole(static_cast<uint64_t>(std::abs(first)), out);
}

// The shortest text takes the fixed form unless the scientific one is
// shorter.
bool fixedIsShortest(const Decimal& d) {
  const int first = d.first();
  const int fixed = d.power >= 0 ? d.count + d.power : first < 0 ? 2 - d.power : d.count + 1;
  const int scientific = d.count + (d.count > 1 ? 1 : 0) + 2 + (std::abs(first) < 100 ? 2 : 3);
  return fixed <= scientific;
}

char* putZero(char* out) {
  *out = '0';
  return out + 1;
}

// A fixed text of std::to_chars with its sign taken off where every digit
// is 0.
char* putFixedByLibrary(double value, int decimals, char* out) {
  char* end = std::to_chars(out, out + kNumberRoom, value, std::chars_format::fixed, decimals).ptr;
  const std::string_view text(out, static_cast<size_t>(end - out));
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos) {
    std::memmove(out, out + 1, text.size() - 1);
    --end;
  }
  return end;
}

}  // namespace

char* putShortest(float value, char* out) {
  if (value == 0) return putZero(out);  // no "-0"
  Decimal d;
  if (!shortDecimal(std::fabs(value), d)) return std::to_chars(out, out + kNumberRoom, value).ptr;
  if (std::signbit(value)) *out++ = '-';
  return fixedIsShortest(d) ? putFixedDecimal(d, out) : putScientificDecimal(d, out);
}

char* putPlainFloat(float value, char* out) {
  if (value == 0) return putZero(out);
  Decimal d;
  if (!shortDecimal(std::fabs(value), d)) {
    return std::to_chars(out, out + kNumberRoom, value, std::chars_format::fixed).ptr;
  }
  if (std::signbit(value)) *out++ = '-';
  return putFixedDecimal(d, out);
}

char* putPlain(double value, char* out) {
  if (value == 0) return putZero(out);
  // Most doubles written are a float's decimal value (decimalValue): its
  // shortest digits are the float's, as no other decimal of fifteen digits
  // or fewer lies as near it.
  const double magnitude = std::fabs(value);
  Decimal d;
  if (!(magnitude < 0x1p24) || !shortDecimal(static_cast<float>(magnitude), d) ||
      doubleOf(d) != magnitude) {
    return std::to_chars(out, out + kNumberRoom, value, std::chars_format::fixed).ptr;
  }
  if (std::signbit(value)) *out++ = '-';
  return putFixedDecimal(d, out);
}

char* putFixed(double value, int decimals, char* out) {
  // |value| = significand x 2^-shift, so |value| x 10^decimals is an
  // integer product shifted right: rounded there exactly, ties to even.
  const auto bits = std::bit_cast<uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  constexpr int kWholeFrom = 1075;  // the biased exponent of a significand's unit of 1
  if (decimals < 0 || decimals > 2 * kWordDigits || biased > kWholeFrom) {
    return putFixedByLibrary(value, decimals, out);  // no fraction, or too many digits
  }
  using Wide = unsigned __int128;
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const uint64_t significand = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
  const int shift = biased == 0 ? kWholeFrom - 1 : kWholeFrom - biased;
  const Wide product = Wide{significand} * kWholePowers[static_cast<size_t>(decimals)];
  Wide rounded = 0;
  if (shift == 0) {
    rounded = product;
  } else if (shift < 128) {  // beyond, the product is less than half a unit
    rounded = product >> shift;
    const Wide rest = product - (rounded << shift);
    const Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
  }
  if (rounded > UINT64_MAX) return putFixedByLibrary(value, decimals, out);
  const auto units = static_cast<uint64_t>(rounded);
  if (units != 0 && (bits >> 63) != 0) *out++ = '-';
  const uint64_t scale = kWholePowers[static_cast<size_t>(decimals)];
  out = putWhole(units / scale, out);
  if (decimals == 0) return out;
  *out++ = '.';
  // The decimals, zeros first where the fraction has fewer digits: nine at
  // most in a word, the rest before them.
  const uint64_t part = units % scale;
  if (decimals <= kWordDigits) return putDigits(out, static_cast<uint32_t>(part), decimals);
  const uint64_t low = kWholePowers[kWordDigits];
  out = putDigits(out, static_cast<uint32_t>(part / low), decimals - kWordDigits);
  return putDigits(out, static_cast<uint32_t>(part % low), kWordDigits);
}

std::string shortestText(float value) {
  char text[kNumberRoom];
  return std::string(text, putShortest(value, text));
}

std::string plainFloatText(float value) {
  char text[kNumberRoom];
  return std::string(text, putPlainFloat(value, text));
}

double decimalValue(float value) {
  if (value == 0) return 0;
  Decimal d;
  if (shortDecimal(std::fabs(value), d)) return std::signbit(value) ? -doubleOf(d) : doubleOf(d);
  char text[kNumberRoom];
  char* end = putShortest(value, text);
  double decimal = 0;
  // "inf" and "nan", which std::from_chars reads too.
  std::from_chars(text, end, decimal);
  return decimal;
}

std::string fixedText(double value, int decimals) {
  char text[kNumberRoom];
  return std::string(text, putFixed(value, decimals, text));
}

std::string plainText(double value) {
  char text[kNumberRoom];
  return std::string(text, putPlain(value, text));
}

void appendShortest(std::string& out, float value) {
  char text[kNumberRoom];
  out.append(text, static_cast<size_t>(putShortest(value, text) - text));
}

void appendPlainFloat(std::string& out, float value) {
  char text[kNumberRoom];
  out.append(text, static_cast<size_t>(putPlainFloat(value, text) - text));
}

void appendPlain(std::string& out, double value) {
  char text[kNumberRoom];
  out.append(text, static_cast<size_t>(putPlain(value, text) - text));
}

void appendFixed(std::string& out, double value, int decimals) {
  char text[kNumberRoom];
  out.append(text, static_cast<size_t>(putFixed(value, decimals, text) - text));
}

}  // namespace travero
