// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/formatted_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "support/number_sample.h"

namespace travero {
namespace {

// Checks formattedNumber() in three ways: against tables of hand-picked values, against printf
// over a large sample, and with values that are not finite. The tables hold a value, a format and
// the exact text expected, blanks included. The sample test builds its expected text with
// printfFigure(), which supplies the digits, and adds the alignment or the percent sign itself.
struct Case {
  float value;
  const char* format;
  const char* text;
};

TEST(FormattedNumber, RightAlignsTheRoundedValueInTheFormatsWidth) {
  // The width is the length of the whole format, point included: "###.#" gives 5 characters, so
  // 5.0 gets two blanks in front.
  const Case cases[] = {
      {0.0f, "###.#", "  0.0"},         {5.0f, "###.#", "  5.0"},
      {5.4f, "###.#", "  5.4"},         {0.5f, "###.#", "  0.5"},
      {0.04f, "###.#", "  0.0"},        {999.9f, "###.#", "999.9"},
      {12.345f, "###.#", " 12.3"},      {10.0f, "####.##", "  10.00"},
      {9999.99f, "####.##", "9999.99"}, {0.005f, "####.##", "   0.00"},  // 0.00499999988
      {123.0f, "###", "123"},           {-2.5f, "###.#", " -2.5"},
      {-0.01f, "###.#", "  0.0"},  // no "-" in front of a zero
  };
  for (const Case& c : cases) EXPECT_EQ(formattedNumber(c.value, c.format), c.text) << c.value;
}

TEST(FormattedNumber, RoundsTheExactValueOnceWithHalvesAwayFromZero) {
  const Case cases[] = {
      {0.25f, "###.#", "  0.3"},               // exact half
      {0.125f, "####.##", "   0.13"},          // exact half
      {-0.25f, "###.#", " -0.3"},              // a negative half goes away from zero
      {-0.125f, "####.##", "  -0.13"},         //
      {0.35f, "###.#", "  0.3"},               // 0.3499999940..., though number text shows .35
      {2.45f, "###.#", "  2.5"},               // 2.4500000476...
      {1.005f, "####.##", "   1.00"},          // 1.0049999952...
      {99.95f, "###.#", " 99.9"},              // 99.949996948...
      {99.96f, "###.#", "100.0"},              // the carry reaches a new digit
      {1.2499999f, "###.#", "  1.2"},          // 1.24999988..., number text 1.25
      {1.24999986f, "###.#", "  1.2"},         //
      {162.284958f, "####.##", " 162.28"},     // 162.28495788..., number text 162.285
      {2260.14453125f, "####.##", "2260.14"},  // exactly so; number text 2260.145
      {2260.145f, "####.##", "2260.15"},       // 2260.14501953...
  };
  for (const Case& c : cases) EXPECT_EQ(formattedNumber(c.value, c.format), c.text) << c.value;
}

TEST(FormattedNumber, MarksAValueTooLargeForItsFieldWithAPercentSign) {
  // The digits are kept in full behind the sign, so the text grows past the field: 999.95 rounds
  // to 1000.0, 6 characters for 5 places.
  const Case cases[] = {
      {999.95f, "###.#", "%1000.0"},  // too large only after rounding
      {1000.0f, "###.#", "%1000.0"},
      {12345.6f, "###.#", "%12345.6"},
      {9999.995f, "####.##", "%10000.00"},
      {10000.0f, "####.##", "%10000.00"},
      {123456.8f, "####.##", "%123456.80"},
      {1.0e12f, "####.##", "%999999995904.00"},
      {-1000.0f, "###.#", "%-1000.0"},
      {3.40282347e38f, "###.#", "%340282346638528859811704183484516925440.0"},  // every digit
  };
  for (const Case& c : cases) EXPECT_EQ(formattedNumber(c.value, c.format), c.text) << c.value;
}

// The figure by printf, which rounds the exact value with halves to even:
// at an exact half the double just above it is printed instead, so that
// halves go away from zero.
std::string printfFigure(float value, int decimals) {
  double magnitude = std::fabs(static_cast<double>(value));
  // Large enough for the greatest float: 39 digits, the point, 149 decimals and the closing zero
  // make 190.
  char exact[200];
  std::snprintf(exact, sizeof exact, "%.149f", magnitude);  // every digit
  // Points at the first decimal that rounding drops: for 0.25 with one decimal, the 5.
  const char* dropped = std::strchr(exact, '.') + 1 + decimals;
  // An exact half is a 5 followed by nothing but zeros. For 0.25 printf would give 0.2; the next
  // double above it gives 0.3.
  if (*dropped == '5' && std::strspn(dropped + 1, "0") == std::strlen(dropped + 1)) {
    magnitude = std::nextafter(magnitude, 1e300);
  }
  char figure[200];
  std::snprintf(figure, sizeof figure, "%.*f", decimals, magnitude);
  const std::string_view digits = figure;
  std::string text;
  // The sign depends on the rounded digits, not on the value alone: -0.01 with one decimal is 0.0
  // and gets no minus.
  if (value < 0 && digits.find_first_not_of("0.") != std::string_view::npos) text += '-';
  text += digits;
  return text;
}

TEST(FormattedNumber, MatchesPrintfOnEveryEighthValueOfTheFixedSample) {
  const std::vector<float> sample = testing::numberSample();
  int mismatches = 0;
  for (size_t i = 0; i < sample.size(); i += 8) {
    const float value = sample[i];
    // For infinity and NaN printf writes words, so they have a test of their own below.
    if (!std::isfinite(value)) continue;
    for (const auto& [format, decimals] : {std::pair{"###.#", 1}, std::pair{"####.##", 2}}) {
      const std::string figure = printfFigure(value, decimals);
      // The figure is measured with its minus: -100.0 has 6 characters and is already too wide for
      // "###.#".
      const size_t width = std::strlen(format);
      const std::string expected =
          figure.size() > width ? "%" + figure : std::string(width - figure.size(), ' ') + figure;
      // The count goes up for each mismatch, but only the first ten are written out, so a general
      // fault does not flood the log.
      if (formattedNumber(value, format) != expected && ++mismatches <= 10) {
        ADD_FAILURE() << value << " in " << format << ": \"" << formattedNumber(value, format)
                      << "\", printf \"" << expected << "\"";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Infinity appears as 1.701412E+38 with its sign and NaN as 0, both behind the percent sign. The
// greatest finite float, although larger than that figure, is still written out digit by digit in
// the test above.
TEST(FormattedNumber, NeverShowsInfinityOrNaNAsWords) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(formattedNumber(inf, "###.#"), "%1.701412E+38");
  EXPECT_EQ(formattedNumber(-inf, "###.#"), "%-1.701412E+38");
  EXPECT_EQ(formattedNumber(std::numeric_limits<float>::quiet_NaN(), "###.#"), "%0");
}

}  // namespace
}  // namespace travero
