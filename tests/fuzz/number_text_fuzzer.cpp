// SPDX-License-Identifier: GPL-2.0-or-later
// Number text and the two formats of the program ("###.#", "####.##") for
// every float in the input, four bytes each (NaNs, infinities and
// subnormals included). Number text must show the value's exact binary
// value rounded to seven significant digits (halves up), read back through
// the program's own number readings (the line prompt's and the survey
// file's) to a value that shows the same, and never be wider than the widest
// form (" -1.234567E-38 ", 14 characters). A format must show the exact
// value rounded once to its decimals (halves away from zero) in a field of
// its width, or behind "%" only when it does not fit.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/formatted_number.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "fuzz_check.h"
#include "survey_file/file_values.h"

namespace {

using travero::fuzzing::fail;

// The exact decimal digits of |value| and the power of ten of the first; a
// float's expansion ends within 150 significant digits.
struct Exact {
  std::string digits;
  int exponent = 0;
};

Exact exactDigits(float value) {
  char text[200];
  std::snprintf(text, sizeof text, "%.150e", std::fabs(static_cast<double>(value)));
  Exact exact;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') exact.digits += *p;
  }
  exact.exponent = std::atoi(p + 1);
  return exact;
}

// Adds one unit in the last place; true when it carried out of the first.
bool increment(std::string& digits) {
  size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) {
    digits.insert(digits.begin(), '1');
    return true;
  }
  ++digits[i - 1];
  return false;
}

// |value| rounded to seven significant digits, halves up, as "d.ddddddE±x".
std::string sevenDigitsOf(float value) {
  Exact exact = exactDigits(value);
  std::string seven = exact.digits.substr(0, 7);
  if (exact.digits[7] >= '5' && increment(seven)) {
    seven.pop_back();
    ++exact.exponent;
  }
  return seven.substr(0, 1) + "." + seven.substr(1) + "E" + std::to_string(exact.exponent);
}

// What a format must show for a finite value.
std::string formatOf(float value, const std::string& format) {
  const size_t point = format.find('.');
  const size_t decimals = point == std::string::npos ? 0 : format.size() - point - 1;
  char text[400];
  std::snprintf(text, sizeof text, "%.160f", std::fabs(static_cast<double>(value)));
  std::string all = text;
  const size_t dot = all.find('.');
  std::string whole = all.substr(0, dot);
  std::string digits = whole + all.substr(dot + 1, decimals);
  if (all[dot + 1 + decimals] >= '5') increment(digits);
  whole = digits.substr(0, digits.size() - decimals);
  const std::string fraction = digits.substr(digits.size() - decimals);
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  std::string body = (value < 0 && !zero ? "-" : "") + whole;
  if (decimals > 0) body += "." + fraction;
  if (body.size() > format.size()) return "%" + body;
  return std::string(format.size() - body.size(), ' ') + body;
}

std::string bitsOf(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

void checkNumberText(float value) {
  const std::string text = travero::numberText(value);
  auto shown = [&] { return "numberText(" + bitsOf(value) + ") = \"" + text + "\""; };
  if (!(text.size() >= 3 && text.size() <= 14)) fail("number text is too wide", shown());
  if (!((text[0] == ' ' || text[0] == '-') && text.back() == ' '))
    fail("number text's sign or end", shown());
  if (std::isnan(value)) {
    // A NaN shows as 0 with the sign it carries, as it always has.
    if (text != (std::signbit(value) ? "-0 " : " 0 ")) fail("a NaN is shown as 0", shown());
    return;
  }
  if (std::isinf(value)) {
    if (text != (value < 0 ? "-1.701412E+38 " : " 1.701412E+38 ")) fail("infinity", shown());
    return;
  }
  const std::string body = text.substr(1, text.size() - 2);
  if (body.find_first_not_of("0123456789.E+-") != std::string::npos)
    fail("number text's characters", shown());
  if (value != 0) {
    if ((text[0] == '-') != (value < 0)) fail("number text's sign", shown());
    const std::string seven = sevenDigitsOf(value);
    if (std::strtod(body.c_str(), nullptr) != std::strtod(seven.c_str(), nullptr))
      fail("number text is not the value to seven digits", shown() + ", not " + seven);
    const travero::SevenDigits digits = travero::sevenSignificantDigits(value);
    if (digits.digits + "E" + std::to_string(digits.exponent) !=
        seven.substr(0, 1) + seven.substr(2))
      fail("sevenSignificantDigits", shown() + " gives " + digits.digits);
  } else {
    if (text != " 0 ") fail("zero", shown());
  }

  // Typed at a line prompt.
  std::vector<travero::PromptItem> items;
  if (travero::splitItems(text, {travero::ItemKind::kDecimal}, items) != travero::SplitError::kNone)
    fail("the line prompt does not read number text", shown());
  if (travero::numberText(items[0].decimal) != text)
    fail("number text typed reads back otherwise",
         shown() + " reads as " + travero::numberText(items[0].decimal));
  // Read from a survey file.
  float read = 0;
  const std::string line = text + "\r\n";
  travero::FileValueReader file(line);
  if (!file.numberItem(read)) fail("the file reader does not read number text", shown());
  if (travero::numberText(read) != text)
    fail("number text in a file reads back otherwise",
         shown() + " reads as " + travero::numberText(read));
}

void checkFormat(float value, const std::string& format) {
  const std::string text = travero::formattedNumber(value, format);
  auto shown = [&] {
    return "formattedNumber(" + bitsOf(value) + ", \"" + format + "\") = \"" + text + "\"";
  };
  const size_t point = format.find('.');
  const size_t decimals = point == std::string::npos ? 0 : format.size() - point - 1;
  // "%", a sign, the 39 digits of the largest float, the point, the decimals.
  if (text.size() > 1 + 1 + 39 + 1 + decimals) fail("a formatted number is too wide", shown());
  if (!std::isfinite(value)) {
    const char* expected = std::isnan(value) ? (std::signbit(value) ? "%-0" : "%0")
                                             : (value < 0 ? "%-1.701412E+38" : "%1.701412E+38");
    if (text != expected) fail("a formatted non-number", shown());
    return;
  }
  if (!(text[0] == '%' || text.size() == format.size()))
    fail("a formatted number's field", shown());
  const std::string expected = formatOf(value, format);
  if (text != expected)
    fail("a formatted number is not the value rounded once",
         shown() + ", not \"" + expected + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  travero::fuzzing::InputBytes input(data, size);
  for (size_t n = size / 4; n > 0; --n) {
    const float value = input.floatBits();
    checkNumberText(value);
    checkFormat(value, "###.#");
    checkFormat(value, "####.##");
  }
  return 0;
}
