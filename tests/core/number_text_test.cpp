// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/number_scanner.h"
#include "support/number_sample.h"
#include "support/reference_numbers.h"

namespace travero {
namespace {

// Pins the texts numberText makes of floats: a blank or minus, at most seven significant digits,
// and a closing blank, with an exponent where the plain form would be too long. Tables of chosen
// values come first; the sample tests then hold the texts, the seven digits and the values read
// back against reference functions. The last tests cover sevenSignificantDigits and
// wholeNumberText on their own.
struct Case {
  float value;
  const char* text;
};

TEST(NumberText, PrintsEveryFormOfTheDialogueExamples) {
  const Case cases[] = {
      {0.0f, " 0 "},
      {100.0f, " 100 "},
      {-2.5f, "-2.5 "},
      {0.5f, " .5 "},
      {57.29578f, " 57.29578 "},
      {1234567.0f, " 1234567 "},
      {12345678.0f, " 1.234568E+07 "},
      {10000000.0f, " 1E+07 "},
      {0.0000001f, " .0000001 "},
      {0.00000001f, " 1E-08 "},
      {0.0123f, " .0123 "},
      {0.01234567f, " 1.234567E-02 "},
      {-0.000043711f, "-4.3711E-05 "},
      {-0.5f, "-.5 "},
      {3.28083f, " 3.28083 "},
      {1043.301f, " 1043.301 "},
      {43.30127f, " 43.30127 "},
      {-0.0f, " 0 "},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, RoundsTheExactValueWithHalvesGoingUp) {
  // The last row shows that a half goes up in size and not in value: -12345665 becomes
  // -1.234567E+07.
  const Case cases[] = {
      {12345665.0f, " 1.234567E+07 "},  // an exact half: printf would give ...566
      {12345675.0f, " 1.234568E+07 "},
      {9999999.5f, " 1E+07 "},          // the carry adds a digit to the power
      {99999992.0f, " 9.999999E+07 "},  // the nearest float to 99999995
      {0.1f, " .1 "},                   // 0.100000001490116...
      {1.0f / 3.0f, " .3333333 "},
      {2.0f / 3.0f, " .6666667 "},
      {-12345665.0f, "-1.234567E+07 "},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, ChoosesTheExponentFormAtTheBoundaries) {
  // The plain form has room for seven digits on either side of the point: .0000012 needs seven
  // places and stays plain, while 0.00000012 would need eight and becomes 1.2E-07.
  const Case cases[] = {
      {9999999.0f, " 9999999 "},
      {1.0e7f, " 1E+07 "},
      {1.5e7f, " 1.5E+07 "},
      {0.000001f, " .000001 "},
      {0.0000012f, " .0000012 "},
      {0.00000012f, " 1.2E-07 "},
      {1.0e-10f, " 1E-10 "},
      {3.0e38f, " 3E+38 "},
      {1.0e-40f, " 9.999946E-41 "},  // a subnormal prints its own exact digits
      {1.5f, " 1.5 "},
      {123.5f, " 123.5 "},
      {-90.0f, "-90 "},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, ShowsInfinityAndNaNAsFigures) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // This figure is no ceiling for finite values: 3.0e38 is larger and prints as itself in the test
  // above.
  EXPECT_EQ(numberText(inf), " 1.701412E+38 ");
  EXPECT_EQ(numberText(-inf), "-1.701412E+38 ");
  EXPECT_EQ(numberText(nan), " 0 ");
  EXPECT_EQ(numberText(-nan), "-0 ");  // a NaN keeps its sign, as it always has
}

TEST(NumberText, MatchesThePrintfReferenceOnTheFixedSample) {
  const std::vector<float> sample = testing::numberSample();
  // Stops here when the sample is too small, since a loop over few or no values would pass while
  // proving little.
  ASSERT_GE(sample.size(), 1'000'000u);
  int mismatches = 0;
  for (float value : sample) {
    const std::string text = numberText(value);
    const std::string reference = testing::referenceNumberText(value);
    // The count goes up only on a real mismatch, because && tests that first. Ten are shown at
    // most, but all are counted.
    if (text != reference && ++mismatches <= 10) {
      ADD_FAILURE() << std::hex << std::bit_cast<uint32_t>(value) << ": \"" << text
                    << "\", reference \"" << reference << "\"";
    }
    // Zero has no leading digit, and its digits are pinned in a test of their own below; infinity
    // and NaN have none to compare.
    if (std::isfinite(value) && value != 0) {
      const SevenDigits seven = sevenSignificantDigits(value);
      const SevenDigits expected = testing::referenceSevenDigits(value);
      if ((seven.digits != expected.digits || seven.exponent != expected.exponent) &&
          ++mismatches <= 10) {
        // std::hex stays in force on the stream, so std::dec must come before the exponent.
        ADD_FAILURE() << std::hex << std::bit_cast<uint32_t>(value) << ": " << seven.digits << "E"
                      << std::dec << seven.exponent << ", reference " << expected.digits << "E"
                      << expected.exponent;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The file reader reads each number text back as today's reader does (the
// float nearest the double nearest the text).
TEST(NumberText, EveryTextOfTheSampleReadsBackAsTheStrtodReaderReadsIt) {
  int mismatches = 0;
  for (float value : testing::numberSample()) {
    const std::string text = numberText(value);
    // The result is held against the reference and not against value, since seven digits need not
    // give the float back: 12345678 is written as 1.234568E+07. Comparing bits also tells -0 from
    // 0.
    const float read = scanFileNumber(testing::asFileValue(text)).value;
    const float expected = testing::referenceFileNumber(testing::asFileValue(text));
    if (std::bit_cast<uint32_t>(read) != std::bit_cast<uint32_t>(expected) && ++mismatches <= 10) {
      ADD_FAILURE() << "\"" << text << "\" reads " << read << ", reference " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, SevenDigitsOfZeroAreZeros) {
  const SevenDigits zero = sevenSignificantDigits(0.0f);
  EXPECT_EQ(zero.digits, "0000000");
  EXPECT_EQ(zero.exponent, 0);
  // The sign is left out of the digits, and the exponent counts from a point after the first
  // digit: 1.234567 times 10 to the 7.
  const SevenDigits seven = sevenSignificantDigits(-12345665.0f);
  EXPECT_EQ(seven.digits, "1234567");
  EXPECT_EQ(seven.exponent, 7);
}

TEST(NumberText, WholeNumbersHaveSignDigitsAndOneSpace) {
  EXPECT_EQ(wholeNumberText(0), " 0 ");
  EXPECT_EQ(wholeNumberText(100), " 100 ");
  EXPECT_EQ(wholeNumberText(-32768), "-32768 ");
  EXPECT_EQ(wholeNumberText(32767), " 32767 ");
  // The size of the lowest long is one more than the highest long, so it cannot be had by negating
  // within the type. The expected text is that of a 64-bit long.
  EXPECT_EQ(wholeNumberText(std::numeric_limits<long>::min()), "-9223372036854775808 ");
}

}  // namespace
}  // namespace travero
