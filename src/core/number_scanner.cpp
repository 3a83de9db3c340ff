// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/number_scanner.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace travero {

namespace {

// Significands of up to 19 digits fit in 64 bits.
constexpr int kSignificandDigits = 19;
// Exponents stop growing here: farther than any double from 1.
constexpr long long kFarExponent = 1'000'000'000'000LL;

// 10^0 .. 10^22, every one a double exactly.
constexpr std::array<double, 23> kPowersOfTen = [] {
  std::array<double, 23> powers{};
  double power = 1;
  for (double& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// Whether significand x 10^power is one correctly rounded operation on two
// exact doubles: a significand of at most 53 bits and a power of ten of at
// most 22 (the largest a double holds exactly). Where arithmetic is wider
// than double (x87), that operation would round twice: there every number
// goes to from_chars.
bool exactInDouble(uint64_t significand, long long power) {
#if FLT_EVAL_METHOD == 0
  return significand <= (uint64_t{1} << 53) && power >= -22 && power <= 22;
#else
  (void)significand;
  (void)power;
  return false;
#endif
}

// The nearest double to significand x 10^power, for a pair that
// exactInDouble accepts: both factors are doubles exactly, so one
// multiplication or division rounds the exact value once, as from_chars
// would.
double exactValue(uint64_t significand, long long power, bool negative) {
  double value = static_cast<double>(significand);
  if (power < 0) {
    value /= kPowersOfTen[static_cast<size_t>(-power)];
  } else {
    value *= kPowersOfTen[static_cast<size_t>(power)];
  }
  return negative ? -value : value;
}

// A file's number in single precision: the largest single of its sign
// beyond that range.
float narrowed(double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

// The digits from `p` on into `significand` (which overflows unnoticed past
// 19 of them); returns the end of the digits.
const char* takeDigits(const char* p, uint64_t& significand) {
  for (;; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9) return p;
    significand = significand * 10 + digit;
  }
}

// The end of the characters from `p` on that a number may hold: the number
// scanned from before `p` ends there at the latest.
const char* spanOfNumber(const char* p) {
  while (isAsciiDigit(*p) || *p == '.' || *p == '+' || *p == '-' || *p == 'E' || *p == 'e' ||
         *p == 'D' || *p == 'd') {
    ++p;
  }
  return p;
}

bool isSign(char c) {
  return c == '+' || c == '-';
}

bool isExponentMark(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// For a number in from_chars' form that lies beyond a double's range:
// whether it is too large rather than too small. Only the power of ten of
// its first digit matters, as such a number lies hundreds of powers away
// from 1.
bool beyondTheLargest(std::string_view number) {
  size_t i = number[0] == '-' ? 1 : 0;
  long long wholeDigits = 0;  // significant digits before the point
  long long zeros = 0;        // zeros after the point before the first digit
  bool significant = false;
  for (; i < number.size() && isAsciiDigit(number[i]); ++i) {
    significant = significant || number[i] != '0';
    if (significant && wholeDigits < kFarExponent) ++wholeDigits;
  }
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && isAsciiDigit(number[i]); ++i) {
      significant = significant || number[i] != '0';
      if (!significant && zeros < kFarExponent) ++zeros;
    }
  }
  long long exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && isSign(number[i])) ++i;
    for (; i < number.size() && isAsciiDigit(number[i]); ++i) {
      if (exponent < kFarExponent) exponent = exponent * 10 + (number[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return (wholeDigits > 0 ? wholeDigits : -zeros) + exponent > 0;
}

// The double nearest a number in from_chars' form (no "+" in front, "e" or
// "E" before an exponent, nothing else around it).
double nearestDouble(std::string_view number) {
  double value = 0;
  const std::from_chars_result read =
      std::from_chars(number.data(), number.data() + number.size(), value);
  if (read.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone where the text lies beyond a
    // double; the nearest value is then infinity or zero, with its sign.
    value = beyondTheLargest(number) ? HUGE_VAL : 0.0;
    if (number[0] == '-') value = -value;
  }
  return value;
}

// The scanner, compiled once for rules without blanks (the file's and the
// prompt's, where speed matters) and once for rules with them.
template <bool kWithBlanks>
ScannedNumber scan(std::string_view text, const NumberRules& rules) {
  const BlankSet blanks = rules.blanksInside;
  const size_t size = text.size();
  size_t i = 0;
  auto skipBlanks = [&] {
    if constexpr (kWithBlanks) {
      while (i < size && blanks.contains(text[i])) ++i;
    }
  };

  skipBlanks();
  const size_t begin = i;
  bool negative = false;
  if (i < size && isSign(text[i])) {
    negative = text[i] == '-';
    ++i;
    skipBlanks();
  }
  // The digits, as significand x 10^power for the fast path below; with
  // more than 19 of them the significand is of no use.
  uint64_t significand = 0;
  long long digitCount = 0;
  auto readDigits = [&] {
    while (i < size && isAsciiDigit(text[i])) {
      significand = significand * 10 + static_cast<uint64_t>(text[i] - '0');
      ++digitCount;
      ++i;
      skipBlanks();
    }
  };
  readDigits();
  const long long wholeDigits = digitCount;
  if (i < size && text[i] == '.') {
    ++i;
    skipBlanks();
    readDigits();
  }
  if (digitCount == 0) return {};
  const bool truncated = digitCount > kSignificandDigits;
  long long power = wholeDigits - digitCount;
  size_t end = i;
  // Blanks after the last digit belong to the number only if an exponent
  // follows them.
  if constexpr (kWithBlanks) {
    while (end > begin && blanks.contains(text[end - 1])) --end;
  }

  bool plainMark = true;  // "e" or "E", which from_chars takes as it stands
  if (i < size && isExponentMark(text[i])) {
    const bool plain = text[i] == 'e' || text[i] == 'E';
    ++i;
    skipBlanks();
    bool negativeExponent = false;
    if (i < size && isSign(text[i])) {
      negativeExponent = text[i] == '-';
      ++i;
      skipBlanks();
    }
    bool exponentDigits = false;
    long long exponent = 0;
    while (i < size && isAsciiDigit(text[i])) {
      exponentDigits = true;
      if (exponent < kFarExponent) exponent = exponent * 10 + (text[i] - '0');
      ++i;
      end = i;
      skipBlanks();
    }
    if (exponentDigits) {
      plainMark = plain;
      power += negativeExponent ? -exponent : exponent;
    } else if (rules.exponentNeedsDigits) {
      return {};
    }
  }

  ScannedNumber result;
  result.found = true;
  result.used = end;
  if (!truncated && exactInDouble(significand, power)) {
    result.value = exactValue(significand, power, negative);
    return result;
  }
  std::string_view number = text.substr(begin, end - begin);
  bool inPlace = plainMark;
  if constexpr (kWithBlanks) {
    for (char c : number) inPlace = inPlace && !blanks.contains(c);
  }
  if (inPlace) {
    if (number[0] == '+') number.remove_prefix(1);
    result.value = nearestDouble(number);
  } else {
    // Blanks inside or a D before the exponent: the number in from_chars'
    // form.
    std::string compact;
    compact.reserve(number.size());
    for (char c : number) {
      if (blanks.contains(c) || (compact.empty() && c == '+')) continue;
      compact += (c == 'D' || c == 'd') ? 'e' : c;
    }
    result.value = nearestDouble(compact);
  }
  return result;
}

}  // namespace

ScannedNumber scanNumber(std::string_view text, const NumberRules& rules) {
  return rules.blanksInside.empty() ? scan<false>(text, rules) : scan<true>(text, rules);
}

FileNumber scanFileNumber(std::string_view text) {
  const ScannedNumber n = scan<false>(text, kFileNumbers);
  if (!n.found) return {};
  return {narrowed(n.value), n.used};
}

FileNumber scanFileNumberAt(const char* text) {
  // The file's own numbers have no exponent and a few digits: their value
  // is the exact quotient of the digits and a power of ten, found in one
  // pass. Any other number goes to the full scanner.
  const char* p = text;
  const bool negative = *p == '-';
  if (isSign(*p)) ++p;
  uint64_t significand = 0;
  const char* const whole = p;
  p = takeDigits(p, significand);
  const long long wholeDigits = p - whole;
  const char* fraction = p;
  if (*p == '.') {
    fraction = ++p;
    p = takeDigits(p, significand);
  }
  const long long fractionDigits = p - fraction;
  const long long digitCount = wholeDigits + fractionDigits;
  if (digitCount == 0) return {};
  if (isExponentMark(*p) || digitCount > kSignificandDigits ||
      !exactInDouble(significand, -fractionDigits)) {
    return scanFileNumber(std::string_view(text, spanOfNumber(p) - text));
  }
  // Below 2^53 + 1, the value needs no clamping to single precision.
  return {static_cast<float>(exactValue(significand, -fractionDigits, negative)),
          static_cast<size_t>(p - text)};
}

}  // namespace travero
