// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/formatted_number.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/number_text.h"

namespace travero {

namespace {

// A float has at most 149 decimals and 39 digits before the point, so 149
// decimals show it exactly.
constexpr size_t kAllDecimals = 149;

// Adds one unit in the last place of a string of decimal digits; a carry out
// of the first digit puts a "1" in front.
void incrementDigits(std::string& digits) {
  size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) {
    digits.insert(digits.begin(), '1');
  } else {
    ++digits[i - 1];
  }
}

// |value| in fixed notation, rounded once from its exact binary value to
// `decimals` decimals with halves going up: the digits before the point (at
// least one) and after it.
struct Fixed {
  std::string whole;
  std::string fraction;
};

Fixed fixedMagnitude(float value, size_t decimals) {
  char exact[200];  // 39 digits, the point, 149 decimals
  const std::to_chars_result written =
      std::to_chars(exact, exact + sizeof exact, std::fabs(static_cast<double>(value)),
                    std::chars_format::fixed, static_cast<int>(kAllDecimals));
  const std::string_view text(exact, static_cast<size_t>(written.ptr - exact));
  const size_t point = text.find('.');

  Fixed f;
  f.whole.assign(text.substr(0, point));
  f.fraction.assign(text.substr(point + 1, decimals));
  f.fraction.resize(decimals, '0');
  // The first dropped digit alone says whether the rest is half a unit or more.
  const bool roundUp = decimals < kAllDecimals && text[point + 1 + decimals] >= '5';
  if (roundUp) {
    std::string digits = f.whole;
    digits += f.fraction;
    incrementDigits(digits);
    f.whole.assign(digits, 0, digits.size() - decimals);
    f.fraction.assign(digits, digits.size() - decimals, decimals);
  }
  return f;
}

}  // namespace

std::string formattedNumber(float value, std::string_view format) {
  const size_t point = format.find('.');
  const size_t decimals = point == std::string_view::npos ? 0 : format.size() - point - 1;
  if (!std::isfinite(value)) {
    const std::string figure = numberText(value);  // never "inf" or "nan"
    const size_t first = figure[0] == ' ' ? 1 : 0;
    std::string marked(1, '%');
    marked.append(figure, first, figure.size() - 1 - first);
    return marked;
  }
  const Fixed f = fixedMagnitude(value, decimals);
  const bool zero = f.whole == "0" && f.fraction.find_first_not_of('0') == std::string::npos;
  std::string body;
  if (value < 0 && !zero) body.push_back('-');
  body += f.whole;
  if (decimals > 0) {
    body += '.';
    body += f.fraction;
  }
  if (body.size() > format.size()) return "%" + body;
  return std::string(format.size() - body.size(), ' ') + body;
}

}  // namespace travero
