// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/number_format.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace travero {

namespace {

// The shortest plain decimal text that reads back as `value` (a double's
// largest takes 309 digits); no "-0".
template <typename Number>
std::string plainDecimal(Number value) {
  if (value == 0) value = 0;
  std::array<char, 400> buffer{};
  auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string shortestText(float value) {
  if (value == 0) value = 0;  // no "-0"
  std::array<char, 64> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string plainFloatText(float value) {
  return plainDecimal(value);
}

double decimalValue(float value) {
  return std::strtod(shortestText(value).c_str(), nullptr);
}

std::string fixedText(double value, int decimals) {
  std::array<char, 400> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                              std::chars_format::fixed, decimals);
  std::string text(buffer.data(), result.ptr);
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

std::string plainText(double value) {
  return plainDecimal(value);
}

}  // namespace travero
