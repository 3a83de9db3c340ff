// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/reference_numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace travero::testing {

// Turns floats into text with snprintf and text into numbers with strtod. referenceNumberText lays
// out the digits and decimal exponent that referenceSevenDigits rounds. The three parsers go the
// other way: each copies the characters its own grammar accepts into a string and hands that to
// strtod at the end, so strtod never sees the rest of the input. They differ over blanks, over an
// exponent mark with no digits after it, and over how a missing number is reported.
SevenDigits referenceSevenDigits(float value) {
  // Ten correctly rounded digits decide the rounding at the seventh unless
  // they end in exactly 500: only then can the digits beyond matter. A
  // float's exact decimal expansion has at most 112 significant digits, so
  // 120 digits after the point show it exactly and the eighth digit alone
  // decides.
  char text[160];
  const double magnitude = std::fabs(static_cast<double>(value));
  std::snprintf(text, sizeof text, "%.9e", magnitude);
  // In "d.ddddddddd" the point sits at index 1, so from the second digit on, the k-th digit is
  // text[k], and these are the eighth to tenth. 10000005 prints as 1.000000500e+07 and is printed
  // again in full.
  if (text[8] == '5' && text[9] == '0' && text[10] == '0') {
    std::snprintf(text, sizeof text, "%.120e", magnitude);
  }
  std::string all;
  const char* p = text;
  // The value must be finite: "inf" and "nan" hold no 'e' to stop at. referenceNumberText deals
  // with both before it calls here.
  for (; *p != 'e'; ++p) {
    if (*p != '.') all += *p;
  }
  SevenDigits seven;
  seven.exponent = std::atoi(p + 1);  // of the first digit
  seven.digits = all.substr(0, 7);
  // Rounds halves up by carrying leftwards through nines: 1299999 becomes 1300000. When all seven
  // are nines, the digits become 1000000 and the exponent goes up by one, which keeps the length
  // at seven.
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

std::string referenceNumberText(float value) {
  std::string body;
  if (value == 0.0f || std::isnan(value)) {
    body = "0";
  } else if (std::isinf(value)) {
    body = "1.701412E+38";
  } else {
    SevenDigits seven = referenceSevenDigits(value);
    std::string digits = seven.digits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());
    // The value is the digits, read as a whole number, times 10^e. 1500 has digits "15" and
    // exponent 3, so n = 2 and e = 2.
    const int e = seven.exponent - n + 1;
    // n + e counts the digits before the point. 1234567 has 7 and is written out; 10000000 is "1"
    // with e = 7, which makes 8, so it becomes 1E+07.
    if (std::abs(e) <= 7 && n + e <= 7) {
      if (e >= 0) {
        body = digits + std::string(static_cast<size_t>(e), '0');
      } else if (n + e > 0) {
        // 12.5 has digits "125" and e = -1, so two digits stand before the point.
        const int whole = n + e;
        const auto point = static_cast<size_t>(whole);
        body = digits.substr(0, point);
        body += '.';
        body += digits.substr(point);
      } else {
        // No zero goes before the point: 0.05 has digits "5" and e = -2, so one zero follows the
        // point, giving ".05".
        body += '.';
        body += std::string(static_cast<size_t>(-(n + e)), '0');
        body += digits;
      }
    } else {
      body = digits.substr(0, 1);
      if (n > 1) {
        body += '.';
        body += digits.substr(1);
      }
      char exponent[16];
      std::snprintf(exponent, sizeof exponent, "E%c%02d", seven.exponent < 0 ? '-' : '+',
                    std::abs(seven.exponent));
      body += exponent;
    }
  }
  // Negative zero gets the blank as well, not a minus sign.
  std::string text(std::signbit(value) && value != 0.0f ? "-" : " ");
  text += body;
  text += ' ';
  return text;
}

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isMark(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

}  // namespace

// `pos` moves only on success. "12x" gives 12 and leaves `pos` at the x, for the caller to judge;
// a sign or a point without digits gives nullopt.
std::optional<double> referencePromptNumber(std::string_view line, size_t& pos) {
  std::string text;
  size_t i = pos;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) text += line[i++];
  bool digits = false;
  while (i < line.size() && isDigit(line[i])) {
    text += line[i++];
    digits = true;
  }
  if (i < line.size() && line[i] == '.') {
    text += line[i++];
    while (i < line.size() && isDigit(line[i])) {
      text += line[i++];
      digits = true;
    }
  }
  if (!digits) return std::nullopt;
  if (i < line.size() && isMark(line[i])) {
    size_t j = i + 1;
    // strtod does not know D as an exponent mark, so whichever mark was typed is passed on as "e":
    // 1D3 becomes 1e3.
    std::string exponent = "e";
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) exponent += line[j++];
    bool expDigits = false;
    while (j < line.size() && isDigit(line[j])) {
      exponent += line[j++];
      expDigits = true;
    }
    // Stricter than the other two parsers: "12E" is refused whole, not read as 12.
    if (!expDigits) return std::nullopt;
    text += exponent;
    i = j;
  }
  pos = i;
  return std::strtod(text.c_str(), nullptr);
}

float referenceFileNumber(std::string_view text) {
  std::string number;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < text.size() && isDigit(text[i])) {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && isDigit(text[i])) {
      number += text[i++];
      digits = true;
    }
  }
  if (!digits) return 0;
  if (i < text.size() && isMark(text[i])) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool expDigits = false;
    while (j < text.size() && isDigit(text[j])) {
      exponent += text[j++];
      expDigits = true;
    }
    // A mark without digits is dropped along with its sign, so "12E+" reads as 12.
    if (expDigits) number += exponent;
  }
  double value = std::strtod(number.c_str(), nullptr);
  // Clamped while still a double, since a value beyond the float range must not reach the cast.
  // This also catches the infinity strtod returns on overflow.
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

double referenceMeasurementNumber(std::string_view text) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t i = 0;
  // Skips blanks, then shows the next character without taking it; the caller steps `i`. Since
  // every look goes through here, "1 2.5" reads as 12.5. The end gives -1, which matches no digit,
  // sign or mark.
  auto next = [&]() -> int {
    while (i < text.size() && isBlank(text[i])) ++i;
    return i < text.size() ? static_cast<unsigned char>(text[i]) : -1;
  };
  std::string number;
  int c = next();
  if (c == '+' || c == '-') {
    number += static_cast<char>(c);
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (;;) {
    c = next();
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += static_cast<char>(c);
    ++i;
  }
  if (!digits) return 0;
  c = next();
  if (isMark(static_cast<char>(c))) {
    ++i;
    std::string exponent = "e";
    c = next();
    if (c == '+' || c == '-') {
      exponent += static_cast<char>(c);
      ++i;
    }
    bool exponentDigits = false;
    while ((c = next()) >= '0' && c <= '9') {
      exponent += static_cast<char>(c);
      exponentDigits = true;
      ++i;
    }
    if (exponentDigits) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace travero::testing
