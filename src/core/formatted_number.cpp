#include "core/formatted_number.h"

#include <cmath>
#include <string>

#include "core/number_text.h"

namespace travero {

namespace {

// Adds one unit in the last place of a string of decimal digits; a carry out
// of the first digit puts a "1" in front.
void incrementDigits(std::string& digits) {
  int i = static_cast<int>(digits.size()) - 1;
  while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
  if (i < 0) {
    digits.insert(digits.begin(), '1');
  } else {
    ++digits[static_cast<size_t>(i)];
  }
}

// |value| in fixed notation with `decimals` decimals: integer digits (at
// least one) and fraction digits.
struct Fixed {
  std::string whole;
  std::string fraction;
};

Fixed fixedMagnitude(float value, int decimals) {
  const SevenDigits rounded = sevenSignificantDigits(value);
  const std::string& seven = rounded.digits;
  const int exponent = rounded.exponent;

  Fixed f;
  if (exponent >= 0) {
    const size_t wholeCount = static_cast<size_t>(exponent) + 1;
    if (wholeCount >= seven.size()) {
      f.whole = seven + std::string(wholeCount - seven.size(), '0');
    } else {
      f.whole = seven.substr(0, wholeCount);
      f.fraction = seven.substr(wholeCount);
    }
  } else {
    f.whole = "0";
    f.fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + seven;
  }

  const size_t places = static_cast<size_t>(decimals);
  const bool roundUp = f.fraction.size() > places && f.fraction[places] >= '5';
  f.fraction.resize(places, '0');
  if (roundUp) {
    std::string digits = f.whole + f.fraction;
    incrementDigits(digits);
    f.whole = digits.substr(0, digits.size() - places);
    f.fraction = digits.substr(digits.size() - places);
  }
  size_t firstDigit = f.whole.find_first_not_of('0');
  f.whole = firstDigit == std::string::npos ? "0" : f.whole.substr(firstDigit);
  return f;
}

}  // namespace

std::string formattedNumber(float value, std::string_view format) {
  const size_t point = format.find('.');
  const int decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
  if (!std::isfinite(value)) {
    std::string figure = numberText(value);  // never "inf" or "nan"
    return "%" + figure.substr(figure[0] == ' ' ? 1 : 0, figure.size() - 1 - (figure[0] == ' '));
  }
  Fixed f = fixedMagnitude(value, decimals);
  const bool zero = f.whole == "0" && f.fraction.find_first_not_of('0') == std::string::npos;
  std::string body = (value < 0 && !zero ? "-" : "") + f.whole;
  if (decimals > 0) body += "." + f.fraction;
  if (body.size() > format.size()) return "%" + body;
  return std::string(format.size() - body.size(), ' ') + body;
}

}  // namespace travero
