#include "core/formatted_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace travero {
namespace {

struct Case {
  float value;
  const char* format;
  const char* text;
};

TEST(FormattedNumber, RightAlignsTheRoundedValueInTheFormatsWidth) {
  const Case cases[] = {
      {0.0f, "###.#", "  0.0"},         {5.0f, "###.#", "  5.0"},
      {5.4f, "###.#", "  5.4"},         {0.5f, "###.#", "  0.5"},
      {0.04f, "###.#", "  0.0"},        {999.9f, "###.#", "999.9"},
      {12.345f, "###.#", " 12.3"},      {10.0f, "####.##", "  10.00"},
      {9999.99f, "####.##", "9999.99"}, {0.005f, "####.##", "   0.01"},
      {123.0f, "###", "123"},           {-2.5f, "###.#", " -2.5"},
      {-0.01f, "###.#", "  0.0"},  // no "-" in front of a zero
  };
  for (const Case& c : cases) EXPECT_EQ(formattedNumber(c.value, c.format), c.text) << c.value;
}

TEST(FormattedNumber, RoundsTheFigureNumberTextShowsWithHalvesAwayFromZero) {
  const Case cases[] = {
      {0.25f, "###.#", "  0.3"},                                   // exact half
      {0.35f, "###.#", "  0.4"},                                   // 0.3499999940... reads .35
      {2.45f, "###.#", "  2.5"},  {1.005f, "####.##", "   1.01"},  // 1.00499999... reads 1.005
      {-0.25f, "###.#", " -0.3"}, {99.95f, "###.#", "100.0"},      // the carry reaches a new digit
  };
  for (const Case& c : cases) EXPECT_EQ(formattedNumber(c.value, c.format), c.text) << c.value;
}

TEST(FormattedNumber, MarksAValueTooLargeForItsFieldWithAPercentSign) {
  const Case cases[] = {
      {999.95f, "###.#", "%1000.0"},  // too large only after rounding
      {1000.0f, "###.#", "%1000.0"},        {12345.6f, "###.#", "%12345.6"},
      {9999.995f, "####.##", "%10000.00"},  {10000.0f, "####.##", "%10000.00"},
      {123456.8f, "####.##", "%123456.80"}, {1.0e12f, "####.##", "%1000000000000.00"},
      {-1000.0f, "###.#", "%-1000.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(formattedNumber(c.value, c.format), c.text) << c.value;
}

TEST(FormattedNumber, NeverShowsInfinityOrNaNAsWords) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(formattedNumber(inf, "###.#"), "%1.701412E+38");
  EXPECT_EQ(formattedNumber(-inf, "###.#"), "%-1.701412E+38");
  EXPECT_EQ(formattedNumber(std::numeric_limits<float>::quiet_NaN(), "###.#"), "%0");
}

}  // namespace
}  // namespace travero
