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
    // Both factors are doubles exactly, so one multiplication or division
    // rounds the exact value once: the nearest double, as from_chars gives.
    double value = static_cast<double>(significand);
    if (power < 0) {
      value /= kPowersOfTen[static_cast<size_t>(-power)];
    } else {
      value *= kPowersOfTen[static_cast<size_t>(power)];
    }
    result.value = negative ? -value : value;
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
  if (n.value > FLT_MAX) return {FLT_MAX, n.used};
  if (n.value < -FLT_MAX) return {-FLT_MAX, n.used};
  return {static_cast<float>(n.value), n.used};
}

}  // namespace travero
