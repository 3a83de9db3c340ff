// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/export_number_references.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace travero::testing {

namespace {

template <typename Number>
std::string plainDecimal(Number value) {
  // Minus zero compares equal to 0, so this line turns it into plain zero and the text has no
  // sign.
  if (value == 0) value = 0;
  std::array<char, 400> buffer{};
  auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string referenceShortestText(float value) {
  if (value == 0) value = 0;
  std::array<char, 64> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string referencePlainFloatText(float value) {
  return plainDecimal(value);
}

double referenceDecimalValue(float value) {
  return std::strtod(referenceShortestText(value).c_str(), nullptr);
}

std::string referenceFixedText(double value, int decimals) {
  std::array<char, 400> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                              std::chars_format::fixed, decimals);
  std::string text(buffer.data(), result.ptr);
  // A small negative can round to nothing but zeros: -0.004 with two decimals gives "-0.00",
  // returned as "0.00". "-0.50" has another digit and keeps its sign.
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

std::string referencePlainText(double value) {
  return plainDecimal(value);
}

}  // namespace travero::testing
