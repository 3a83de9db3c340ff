// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/number_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "core/number_text.h"
#include "support/number_sample.h"
#include "support/reference_numbers.h"

namespace travero {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// What one rule makes of a text: no number, or its value and length.
struct Reading {
  bool found;
  double value;
  size_t used;
};

constexpr Reading kNone{false, 0, 0};

struct RulesCase {
  const char* text;
  Reading prompt;
  Reading file;
  Reading measurement;
};

// The three option sets side by side; the rows where they differ say why.
TEST(NumberScanner, TheThreeRulesSideBySide) {
  const RulesCase cases[] = {
      {"12.5", {true, 12.5, 4}, {true, 12.5, 4}, {true, 12.5, 4}},
      {"-1.5E2", {true, -150, 6}, {true, -150, 6}, {true, -150, 6}},
      {"+.5", {true, 0.5, 3}, {true, 0.5, 3}, {true, 0.5, 3}},
      {"5.", {true, 5, 2}, {true, 5, 2}, {true, 5, 2}},
      {"1.e2", {true, 100, 4}, {true, 100, 4}, {true, 100, 4}},
      {"2D3", {true, 2000, 3}, {true, 2000, 3}, {true, 2000, 3}},
      {"2d-3", {true, 0.002, 4}, {true, 0.002, 4}, {true, 0.002, 4}},
      {"1.2.3", {true, 1.2, 3}, {true, 1.2, 3}, {true, 1.2, 3}},
      {"12abc", {true, 12, 2}, {true, 12, 2}, {true, 12, 2}},
      {"1,5", {true, 1, 1}, {true, 1, 1}, {true, 1, 1}},
      // An exponent without digits: no number at a prompt, the digits before it elsewhere.
      {"1E", kNone, {true, 1, 1}, {true, 1, 1}},
      {"1E+", kNone, {true, 1, 1}, {true, 1, 1}},
      {"3e-x", kNone, {true, 3, 1}, {true, 3, 1}},
      // Blanks: only field readings skip them, even inside the number.
      {" 1", kNone, kNone, {true, 1, 2}},
      {"1 2", {true, 1, 1}, {true, 1, 1}, {true, 12, 3}},
      {"- 5", kNone, kNone, {true, -5, 3}},
      {"1 e 5 ", {true, 1, 1}, {true, 1, 1}, {true, 1e5, 5}},
      {"1.5 x", {true, 1.5, 3}, {true, 1.5, 3}, {true, 1.5, 3}},
      {"1\t2\r\n3", {true, 1, 1}, {true, 1, 1}, {true, 123, 6}},
      {"1 E", {true, 1, 1}, {true, 1, 1}, {true, 1, 1}},
      // No number at all.
      {"", kNone, kNone, kNone},
      {".", kNone, kNone, kNone},
      {"-", kNone, kNone, kNone},
      {"E5", kNone, kNone, kNone},
      {"inf", kNone, kNone, kNone},
      {"nan", kNone, kNone, kNone},
      {"0x10", {true, 0, 1}, {true, 0, 1}, {true, 0, 1}},
      // Beyond a double: infinity or zero with the sign, as strtod gives.
      {"1E400", {true, kInf, 5}, {true, kInf, 5}, {true, kInf, 5}},
      {"-1D400", {true, -kInf, 6}, {true, -kInf, 6}, {true, -kInf, 6}},
      {"1E-400", {true, 0, 6}, {true, 0, 6}, {true, 0, 6}},
      {"0E999", {true, 0, 5}, {true, 0, 5}, {true, 0, 5}},
      {"0.0000000001E-320", {true, 0, 17}, {true, 0, 17}, {true, 0, 17}},
      {"100000000000E-330", {true, 1e-319, 17}, {true, 1e-319, 17}, {true, 1e-319, 17}},
  };
  for (const RulesCase& c : cases) {
    const std::pair<const NumberRules*, Reading> rules[] = {{&kLinePromptNumbers, c.prompt},
                                                            {&kFileNumbers, c.file},
                                                            {&kMeasurementNumbers, c.measurement}};
    for (const auto& [r, expected] : rules) {
      const ScannedNumber n = scanNumber(c.text, *r);
      const char* rule = r == &kLinePromptNumbers ? "prompt"
                         : r == &kFileNumbers     ? "file"
                                                  : "measurement";
      EXPECT_EQ(n.found, expected.found) << '"' << c.text << "\" " << rule;
      EXPECT_EQ(n.value, expected.value) << '"' << c.text << "\" " << rule;
      EXPECT_EQ(n.used, expected.used) << '"' << c.text << "\" " << rule;
    }
  }
  EXPECT_TRUE(std::signbit(scanNumber("-1E-400", kFileNumbers).value));
  EXPECT_TRUE(std::signbit(scanNumber("-0", kFileNumbers).value));
  EXPECT_TRUE(std::signbit(scanNumber("-0e-999", kFileNumbers).value));
}

TEST(NumberScanner, TheFileReaderNarrowsToSingleAndClamps) {
  EXPECT_EQ(scanFileNumber("1E39").value, std::numeric_limits<float>::max());
  EXPECT_EQ(scanFileNumber("-1E999").value, -std::numeric_limits<float>::max());
  EXPECT_EQ(scanFileNumber("junk").value, 0.0f);
  EXPECT_EQ(scanFileNumber("junk").used, 0u);
  EXPECT_EQ(scanFileNumber("-2.5,x").value, -2.5f);
  EXPECT_EQ(scanFileNumber("-2.5,x").used, 4u);
  // Just above the midpoint between 1 and the next float: the nearest float
  // is the upper one, but the nearest double is the midpoint itself, which
  // goes to the even float, 1. Files have always been read that way.
  EXPECT_EQ(scanFileNumber("1.000000059604644775390625000001").value, 1.0f);
  // A long text is read exactly (the first 17 digits alone would round the
  // other way).
  EXPECT_EQ(scanFileNumber("1.00000000000000011102230246251565404236316680908203125001").value,
            1.0f);
  EXPECT_EQ(
      scanNumber("1.00000000000000011102230246251565404236316680908203125001", kFileNumbers).value,
      std::nextafter(1.0, 2.0));
}

// Texts of every shape from a fixed seed, each read by the three rules and
// by the strtod readers the program had before.
std::string randomText(std::mt19937& random) {
  static constexpr char kAlphabet[] = "0123456789012345678901234567890123456789.+-eEdD \t\n\rx,";
  std::uniform_int_distribution<size_t> length(0, 24);
  std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
  std::string text(length(random), ' ');
  for (char& c : text) c = kAlphabet[pick(random)];
  return text;
}

// Decimal texts near the midpoint of two floats, where a reader that rounds
// twice and one that rounds once part ways, and long runs of digits.
std::string nearMidpoint(std::mt19937& random) {
  std::uniform_int_distribution<uint32_t> bits(0x00800000, 0x7F7FFFFE);
  const float low = std::bit_cast<float>(bits(random));
  const double mid =
      (static_cast<double>(low) + std::nextafter(low, std::numeric_limits<float>::infinity())) / 2;
  char text[900];
  const auto written =
      std::to_chars(text, text + sizeof text, mid, std::chars_format::scientific, 60);
  std::string s(text, written.ptr);
  const size_t e = s.find('e');
  switch (random() % 4) {
    case 0:
      break;  // the midpoint itself
    case 1:
      s.insert(e, "0000000000001");  // a hair above
      break;
    case 2: {
      // A hair below: the last nonzero digit one less, nines after it.
      const size_t last = s.find_last_not_of('0', e - 1);
      if (s[last] != '.') {
        --s[last];
        s.insert(e, "99999999999999");
      }
      break;
    }
    default:
      s = s.substr(0, 2 + random() % 16) + s.substr(e);  // a few digits only
  }
  return (random() % 2 ? "-" : "") + s;
}

TEST(NumberScanner, AgreesWithTheStrtodReadersOfEveryRule) {
  std::mt19937 random(7);
  int mismatches = 0;
  for (int i = 0; i < 200'000; ++i) {
    const std::string text = i % 4 == 3 ? nearMidpoint(random) : randomText(random);

    size_t pos = 0;
    const std::optional<double> prompt = testing::referencePromptNumber(text, pos);
    const ScannedNumber p = scanNumber(text, kLinePromptNumbers);
    const bool promptSame =
        p.found == prompt.has_value() &&
        (!p.found ||
         (std::bit_cast<uint64_t>(p.value) == std::bit_cast<uint64_t>(*prompt) && p.used == pos));

    const float file = scanFileNumber(text).value;
    const bool fileSame = std::bit_cast<uint32_t>(file) ==
                          std::bit_cast<uint32_t>(testing::referenceFileNumber(text));

    const double measurement = scanNumber(text, kMeasurementNumbers).value;
    const bool measurementSame = std::bit_cast<uint64_t>(measurement) ==
                                 std::bit_cast<uint64_t>(testing::referenceMeasurementNumber(text));

    if (!(promptSame && fileSame && measurementSame) && ++mismatches <= 10) {
      ADD_FAILURE() << '"' << text << "\" prompt " << promptSame << " file " << fileSame
                    << " measurement " << measurementSame;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The reader's scan in place, which stops at the line end it keeps after
// its buffer, against the scan of the text alone: every value the same to
// the bit, and the same length, whatever follows the number.
TEST(NumberScanner, TheScanInPlaceAgreesWithTheScanOfTheText) {
  std::mt19937 random(11);
  std::vector<std::string> texts;
  texts.reserve(1'500'000);
  for (int i = 0; i < 200'000; ++i) {
    texts.push_back(i % 4 == 3 ? nearMidpoint(random) : randomText(random));
  }
  for (float value : testing::numberSample()) {
    texts.emplace_back(testing::asFileValue(numberText(value)));
  }
  int mismatches = 0;
  for (const std::string& text : texts) {
    const std::string buffered = text + "\n";
    const FileNumber inPlace = scanFileNumberAt(buffered.c_str());
    const FileNumber alone = scanFileNumber(text);
    if ((std::bit_cast<uint32_t>(inPlace.value) != std::bit_cast<uint32_t>(alone.value) ||
         inPlace.used != alone.used) &&
        ++mismatches <= 10) {
      ADD_FAILURE() << '"' << text << "\" in place " << inPlace.value << " (" << inPlace.used
                    << "), alone " << alone.value << " (" << alone.used << ")";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// readShortFileNumber of `text`, which lies in a buffer with digits after
// it: the bytes it may read past the end must not count.
bool readShort(std::string_view text, float& value) {
  const std::string buffer = std::string(text) + std::string(kShortNumberReadAhead, '7');
  return readShortFileNumber(buffer.data(), buffer.data() + text.size(), value);
}

// The short form is the file's own: a sign, then up to eight bytes of
// digits with one point at most. What it takes reads as the scanner and the
// strtod reader read it; what it leaves, the scanner reads.
TEST(ShortFileNumber, TakesTheFilesOwnFormAndNothingElse) {
  const std::pair<const char*, bool> cases[] = {
      {"0", true},
      {"7", true},
      {"100.1235", true},
      {"-8.123457", true},
      {"+1.5", true},
      {"-0", true},
      {"-0.0", true},
      {"1.", true},
      {".5", true},
      {"-.5", true},
      {".0000001", true},
      {"12345678", true},
      {"-12345678", true},
      {"1234567.", true},
      {".1234567", true},
      {"99999999", true},
      // Longer than eight bytes after the sign.
      {"1234.5678", false},
      {"123456789", false},
      {"0.0000001", false},
      {"1234567890123456", false},
      {"12345678901234567890123", false},
      // No digit: a sign or a point alone, or nothing.
      {"", false},
      {"-", false},
      {"+", false},
      {".", false},
      {"-.", false},
      {"+.", false},
      // An exponent, in any of its forms.
      {"1e5", false},
      {"1.E5", false},
      {"1.5E+3", false},
      {"2D3", false},
      {"2d-3", false},
      {"1E", false},
      // Anything else inside: the value's end is no number's end.
      {"1.2.3", false},
      {"..5", false},
      {"1 ", false},
      {" 1", false},
      {"1\t", false},
      {"1\r", false},
      {"1,", false},
      {"+-1", false},
      {"--1", false},
      {"1-", false},
      {"12a", false},
      {"\xBA\x35", false},  // bytes that carry into the next one (\x35 is "5")
      {"5\xFF", false},
      {".\x8A\x35", false},
      {"1.\xC0", false},
  };
  for (const auto& [text, taken] : cases) {
    float value = 12345.0f;
    const bool read = readShort(text, value);
    EXPECT_EQ(read, taken) << '"' << text << '"';
    if (read) {
      const float scanned = scanFileNumber(text).value;
      EXPECT_EQ(std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(scanned)) << text;
      EXPECT_EQ(std::bit_cast<uint32_t>(value),
                std::bit_cast<uint32_t>(testing::referenceFileNumber(text)))
          << text;
    } else {
      EXPECT_EQ(value, 12345.0f) << '"' << text << "\" changed the value";
    }
  }
  float zero = 0;
  ASSERT_TRUE(readShort("-0", zero));
  EXPECT_TRUE(std::signbit(zero));
}

// Every text of the random and near-midpoint samples, cut at every length,
// and every number text of the fixed sample: where the short reading takes
// a text, the scanner reads it to the same bits; and every number text
// without an exponent is taken, so that the reader never leaves the file's
// own numbers to the scanner.
TEST(ShortFileNumber, AgreesWithTheScannerAndTakesEveryPlainNumberText) {
  std::mt19937 random(13);
  int mismatches = 0;
  int taken = 0;
  for (int i = 0; i < 100'000; ++i) {
    const std::string text = i % 4 == 3 ? nearMidpoint(random) : randomText(random);
    for (size_t length = 0; length <= std::min<size_t>(text.size(), 12); ++length) {
      const std::string_view cut(text.data(), length);
      float value = 0;
      if (!readShort(cut, value)) continue;
      ++taken;
      const float scanned = scanFileNumber(cut).value;
      if (std::bit_cast<uint32_t>(value) != std::bit_cast<uint32_t>(scanned) &&
          ++mismatches <= 10) {
        ADD_FAILURE() << '"' << cut << "\" reads " << value << ", scanned " << scanned;
      }
    }
  }
  EXPECT_GT(taken, 10'000);
  int plainTexts = 0;
  for (float number : testing::numberSample()) {
    const std::string written = numberText(number);
    std::string_view text = testing::asFileValue(written);
    text.remove_suffix(1);                                   // the blank after the number
    if (text.find('E') != std::string_view::npos) continue;  // the exponent form
    ++plainTexts;
    float value = 0;
    const bool read = readShort(text, value);
    const float expected = testing::referenceFileNumber(text);
    if ((!read || std::bit_cast<uint32_t>(value) != std::bit_cast<uint32_t>(expected)) &&
        ++mismatches <= 10) {
      ADD_FAILURE() << '"' << text << "\" taken " << read << " reads " << value << ", reference "
                    << expected;
    }
  }
  EXPECT_GT(plainTexts, 100'000);
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace travero
