// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/export_number_references.h"
#include "support/number_sample.h"

namespace travero {
namespace {

using testing::referenceDecimalValue;
using testing::referenceFixedText;
using testing::referencePlainFloatText;
using testing::referencePlainText;
using testing::referenceShortestText;

// The figures a survey holds: decimals of one to seven digits from 10^-12
// to 10^9, read as the file reader reads them, in both signs.
std::vector<float> surveyFigures() {
  std::vector<float> figures;
  std::mt19937 random(20270103);
  for (int power = -12; power <= 9; ++power) {
    for (int digits = 1; digits <= 7; ++digits) {
      std::uniform_int_distribution<int64_t> pick(1,
                                                  static_cast<int64_t>(std::pow(10, digits)) - 1);
      for (int i = 0; i < 400; ++i) {
        const std::string text =
            std::to_string(pick(random)) + "e" + std::to_string(power - digits + 1);
        const float value = std::strtof(text.c_str(), nullptr);
        figures.push_back(value);
        figures.push_back(-value);
      }
    }
  }
  return figures;
}

// The doubles the formats write: the decimal values of floats, and sums,
// products and angles that come from no float, with exact ties of the
// fixed decimals among them.
std::vector<double> writtenDoubles(const std::vector<float>& floats) {
  std::vector<double> values;
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> degrees(-180, 180);
  std::uniform_int_distribution<uint64_t> bits;
  for (float f : floats) {
    if (!std::isfinite(f)) continue;
    const double d = referenceDecimalValue(f);
    values.push_back(d);
    values.push_back(d * 0.3048);
    values.push_back(d + 0.25 * std::fabs(d));
  }
  for (int i = 0; i < 200'000; ++i) {
    values.push_back(degrees(random));
    values.push_back(std::bit_cast<double>(bits(random)));
  }
  for (int n = 1; n <= 30; ++n) {  // halves, quarters, ... of a unit of the last decimal
    for (int k = -50; k <= 50; ++k) values.push_back(std::ldexp(static_cast<double>(k), -n));
  }
  return values;
}

std::vector<float> floatSample() {
  std::vector<float> floats = testing::numberSample();
  const std::vector<float> figures = surveyFigures();
  floats.insert(floats.end(), figures.begin(), figures.end());
  return floats;
}

// Every float text, and every float's decimal value, is what std::to_chars
// and strtod make of it; the first few that differ are named.
TEST(NumberFormat, FloatTextsAndDecimalValuesAreThoseOfTheLibrary) {
  int wrong = 0;
  for (float f : floatSample()) {
    const std::string shown = referenceShortestText(f);
    const double decimal = decimalValue(f);
    const double expected = referenceDecimalValue(f);
    const bool same = std::bit_cast<uint64_t>(decimal) == std::bit_cast<uint64_t>(expected) ||
                      (std::isnan(decimal) && std::isnan(expected));
    if (shortestText(f) != shown || plainFloatText(f) != referencePlainFloatText(f) || !same) {
      ADD_FAILURE() << std::hexfloat << f << " (" << shown << "): shortest " << shortestText(f)
                    << ", plain " << plainFloatText(f) << " for " << referencePlainFloatText(f)
                    << ", decimal value " << decimal << " for " << expected;
      if (++wrong == 10) return;
    }
  }
}

TEST(NumberFormat, DoubleTextsAreThoseOfTheLibrary) {
  int wrong = 0;
  for (double d : writtenDoubles(floatSample())) {
    const std::string plain = plainText(d);
    bool same = plain == referencePlainText(d);
    for (int decimals : {0, 3, 4, 9, 15, 18, 19})
      same = same && fixedText(d, decimals) == referenceFixedText(d, decimals);
    if (!same) {
      ADD_FAILURE() << std::hexfloat << d << ": plain " << plain << " for " << referencePlainText(d)
                    << "; fixed 3 " << fixedText(d, 3) << " for " << referenceFixedText(d, 3)
                    << "; fixed 9 " << fixedText(d, 9) << " for " << referenceFixedText(d, 9);
      if (++wrong == 10) return;
    }
  }
}

// The texts of the formats, and the ways the writers append them.
TEST(NumberFormat, TextsAsTheFormatsWriteThem) {
  struct Case {
    float value;
    const char* shortest;
    const char* plain;
  };
  const Case cases[] = {
      {165, "165", "165"},
      {0.1f, "0.1", "0.1"},
      {-0.0f, "0", "0"},
      {1e6f, "1e+06", "1000000"},
      {1e-5f, "1e-05", "0.00001"},
      {1234.567f, "1234.567", "1234.567"},
      {-4.3711e-05f, "-4.3711e-05", "-0.000043711"},
      {1e9f, "1e+09", "1000000000"},
      {3.4028235e38f, "3.4028235e+38", "340282346638528859811704183484516925440"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortestText(c.value), c.shortest);
    EXPECT_EQ(plainFloatText(c.value), c.plain);
    std::string out = "x=";
    appendShortest(out, c.value);
    out += ' ';
    appendPlainFloat(out, c.value);
    EXPECT_EQ(out, std::string("x=") + c.shortest + " " + c.plain);
  }
  EXPECT_EQ(decimalValue(1234.567f), 1234.567);
  EXPECT_EQ(plainText(decimalValue(2008.558f)), "2008.558");
  EXPECT_EQ(fixedText(-0.00004, 4), "0.0000");
  EXPECT_EQ(fixedText(2.5, 0), "2");  // ties to even
  EXPECT_EQ(fixedText(0.0009765625, 9), "0.000976562");
  std::string out;
  appendFixed(out, 609.6, 4);
  out += ',';
  appendPlain(out, -1e-7);
  EXPECT_EQ(out, "609.6000,-0.0000001");
}

}  // namespace
}  // namespace travero
