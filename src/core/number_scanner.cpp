#include "core/number_scanner.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace travero {

namespace {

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
  constexpr long long kFar = 1'000'000'000'000LL;  // farther than any double
  size_t i = number[0] == '-' ? 1 : 0;
  long long wholeDigits = 0;  // significant digits before the point
  long long zeros = 0;        // zeros after the point before the first digit
  bool significant = false;
  for (; i < number.size() && isAsciiDigit(number[i]); ++i) {
    significant = significant || number[i] != '0';
    if (significant && wholeDigits < kFar) ++wholeDigits;
  }
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && isAsciiDigit(number[i]); ++i) {
      significant = significant || number[i] != '0';
      if (!significant && zeros < kFar) ++zeros;
    }
  }
  long long exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && isSign(number[i])) ++i;
    for (; i < number.size() && isAsciiDigit(number[i]); ++i) {
      if (exponent < kFar) exponent = exponent * 10 + (number[i] - '0');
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

}  // namespace

ScannedNumber scanNumber(std::string_view text, const NumberRules& rules) {
  const BlankSet blanks = rules.blanksInside;
  const size_t size = text.size();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < size && blanks.contains(text[i])) ++i;
  };

  skipBlanks();
  const size_t begin = i;
  if (i < size && isSign(text[i])) {
    ++i;
    skipBlanks();
  }
  bool digits = false;
  bool point = false;
  for (;;) {
    if (i < size && isAsciiDigit(text[i])) {
      digits = true;
    } else if (i < size && text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++i;
    skipBlanks();
  }
  if (!digits) return {};
  size_t end = i;
  // Blanks after the last digit belong to the number only if an exponent
  // follows them.
  while (end > begin && blanks.contains(text[end - 1])) --end;

  bool plainMark = true;  // "e" or "E", which from_chars takes as it stands
  if (i < size && isExponentMark(text[i])) {
    plainMark = text[i] == 'e' || text[i] == 'E';
    ++i;
    skipBlanks();
    if (i < size && isSign(text[i])) {
      ++i;
      skipBlanks();
    }
    bool exponentDigits = false;
    while (i < size && isAsciiDigit(text[i])) {
      exponentDigits = true;
      ++i;
      end = i;
      skipBlanks();
    }
    if (!exponentDigits) {
      if (rules.exponentNeedsDigits) return {};
      plainMark = true;  // the number ends before the mark
    }
  }

  std::string_view number = text.substr(begin, end - begin);
  bool inPlace = plainMark;
  if (!blanks.empty()) {
    for (char c : number) inPlace = inPlace && !blanks.contains(c);
  }
  ScannedNumber result;
  result.found = true;
  result.used = end;
  if (inPlace) {
    if (number[0] == '+') number.remove_prefix(1);
    result.value = nearestDouble(number);
  } else {
    // Blanks inside or a D before the exponent: the number in from_chars'
    // form. Only a field reading or an odd file value comes this way.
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

FileNumber scanFileNumber(std::string_view text) {
  const ScannedNumber n = scanNumber(text, kFileNumbers);
  if (!n.found) return {};
  if (n.value > FLT_MAX) return {FLT_MAX, n.used};
  if (n.value < -FLT_MAX) return {-FLT_MAX, n.used};
  return {static_cast<float>(n.value), n.used};
}

}  // namespace travero
