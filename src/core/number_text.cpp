#include "core/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace travero {

SevenDigits sevenSignificantDigits(float value) {
  // Ten correctly rounded digits decide the rounding at the seventh unless
  // they end in exactly 500: only then can the digits beyond matter. A
  // float's exact decimal expansion has at most 112 significant digits, so
  // 120 digits after the point show it exactly and the eighth digit alone
  // decides.
  char text[160];
  const double magnitude = std::fabs(static_cast<double>(value));
  std::snprintf(text, sizeof text, "%.9e", magnitude);
  if (text[8] == '5' && text[9] == '0' && text[10] == '0') {
    std::snprintf(text, sizeof text, "%.120e", magnitude);
  }
  std::string all;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') all += *p;
  }
  SevenDigits seven;
  seven.exponent = std::atoi(p + 1);  // of the first digit
  seven.digits = all.substr(0, 7);
  if (all[7] >= '5') {
    int i = 6;
    while (i >= 0 && seven.digits[i] == '9') seven.digits[i--] = '0';
    if (i < 0) {
      seven.digits.insert(seven.digits.begin(), '1');
      seven.digits.pop_back();
      ++seven.exponent;
    } else {
      ++seven.digits[i];
    }
  }
  return seven;
}

namespace {

// The digits and power of ten of |value| rounded to 7 significant digits,
// trailing zeros dropped: value = digits x 10^power.
struct Rounded {
  std::string digits;
  int power = 0;
};

Rounded roundToSeven(float value) {
  SevenDigits seven = sevenSignificantDigits(value);
  std::string& digits = seven.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  Rounded r;
  r.power = seven.exponent - static_cast<int>(digits.size()) + 1;
  r.digits = std::move(digits);
  return r;
}

}  // namespace

std::string numberText(float value) {
  std::string body;
  if (value == 0.0f || std::isnan(value)) {
    body = "0";
  } else if (std::isinf(value)) {
    body = "1.701412E+38";  // the largest a single-precision field has ever shown
  } else {
    Rounded r = roundToSeven(value);
    const int n = static_cast<int>(r.digits.size());
    const int e = r.power;
    if (std::abs(e) <= 7 && n + e <= 7) {
      if (e >= 0) {
        body = r.digits + std::string(static_cast<size_t>(e), '0');
      } else if (n + e > 0) {
        const auto point = static_cast<size_t>(n) - static_cast<size_t>(-e);
        body = r.digits.substr(0, point) + "." + r.digits.substr(point);
      } else {
        body = "." + std::string(static_cast<size_t>(-(n + e)), '0') + r.digits;
      }
    } else {
      int leading = e + n - 1;
      body = r.digits.substr(0, 1);
      if (n > 1) body += "." + r.digits.substr(1);
      char exponent[16];
      std::snprintf(exponent, sizeof exponent, "E%c%02d", leading < 0 ? '-' : '+',
                    std::abs(leading));
      body += exponent;
    }
  }
  return (std::signbit(value) && value != 0.0f ? "-" : " ") + body + " ";
}

std::string wholeNumberText(long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

}  // namespace travero
