// SPDX-License-Identifier: GPL-2.0-or-later
// Compares number text, and the file reader's readings of that text (alone,
// in place on its line as the reader's buffer holds it, as the reader reads
// a number that is its whole line, and as a plain record's line does), with
// the printf and strtod references for every one of the 2^32 float bit
// patterns, on every core.
// Takes minutes; run by hand, never as a test:
//   build/number_text_sweep [threads]
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/number_scanner.h"
#include "core/number_text.h"
#include "support/float_sweep.h"
#include "support/reference_numbers.h"

namespace {

using travero::numberText;
using travero::readShortFileDigits;
using travero::readShortFileNumber;
using travero::scanFileNumber;
using travero::scanFileNumberAt;
using travero::testing::asFileValue;
using travero::testing::referenceFileNumber;
using travero::testing::referenceNumberText;
using travero::testing::sweepEveryFloat;
using travero::testing::SweepOutcome;
using travero::testing::sweepThreads;

// Two floats read from a text agree when their bits do (so -0 is not 0),
// or when both are NaN.
bool same(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

constexpr unsigned kTextDiffers = 1;
constexpr unsigned kReadDiffers = 2;

unsigned check(uint32_t bits) {
  const float value = std::bit_cast<float>(bits);
  const std::string text = numberText(value);
  const bool textDiffers = text != referenceNumberText(value);
  const std::string_view read = asFileValue(text);
  const std::string line =
      std::string(read) + "\r\n" + std::string(travero::kShortNumberReadAhead, '7');
  const float reference = referenceFileNumber(read);
  bool readDiffers = !same(scanFileNumber(read).value, reference) ||
                     !same(scanFileNumberAt(line.c_str()).value, reference);
  // The reader's own reading of a number line, which must take every
  // text without an exponent (the line holds the read-ahead it needs).
  const std::string_view number = read.substr(0, read.find(' '));
  if (number.find('E') == std::string_view::npos) {
    float shortRead = 0;
    readDiffers = readDiffers ||
                  !readShortFileNumber(line.data(), line.data() + number.size(), shortRead) ||
                  !same(shortRead, reference);
    // And as a plain record's number line reads it: the text as written,
    // its first byte the sign, its last the blank.
    const std::string written = text + "\r\n" + std::string(travero::kShortNumberReadAhead, '7');
    float plainRead = 0;
    readDiffers = readDiffers ||
                  !readShortFileDigits(written.data() + 1, written.data() + text.size() - 1,
                                       written[0] == '-', plainRead) ||
                  !same(plainRead, reference);
  }
  return (textDiffers ? kTextDiffers : 0) | (readDiffers ? kReadDiffers : 0);
}

}  // namespace

int main(int argc, char** argv) {
  const SweepOutcome all = sweepEveryFloat(sweepThreads(argc, argv), check);
  const uint64_t textMismatches = all.mismatches[0];
  const uint64_t readMismatches = all.mismatches[1];
  std::printf("bit patterns compared: %llu\n", 1ULL << 32);
  std::printf("number text mismatches: %llu\n", static_cast<unsigned long long>(textMismatches));
  std::printf("reading the text back, mismatches: %llu\n",
              static_cast<unsigned long long>(readMismatches));
  for (uint32_t example : all.examples) {
    const float value = std::bit_cast<float>(example);
    std::printf("  differs: 0x%08x \"%s\" reference \"%s\"\n", example, numberText(value).c_str(),
                referenceNumberText(value).c_str());
  }
  std::printf("time: %.1f s on %u threads\n", all.seconds, all.threads);
  return textMismatches == 0 && readMismatches == 0 ? 0 : 1;
}
