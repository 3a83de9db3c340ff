// SPDX-License-Identifier: GPL-2.0-or-later
// Compares number text, and the file reader's readings of that text (alone,
// in place on its line as the reader's buffer holds it, as the reader reads
// a number that is its whole line, and as a plain record's line does), with
// the printf and strtod references for every one of the 2^32 float bit
// patterns, on every core.
// Takes minutes; run by hand, never as a test:
//   build/number_text_sweep [threads]
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/number_scanner.h"
#include "core/number_text.h"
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

constexpr uint64_t kPatterns = uint64_t{1} << 32;
constexpr uint64_t kChunk = uint64_t{1} << 20;

struct Tally {
  uint64_t textMismatches = 0;
  uint64_t readMismatches = 0;
  std::vector<uint32_t> examples;  // the first few patterns that differ
};

// Two floats read from a text agree when their bits do (so -0 is not 0),
// or when both are NaN.
bool same(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

void sweep(std::atomic<uint64_t>& next, Tally& tally) {
  for (;;) {
    const uint64_t first = next.fetch_add(kChunk);
    if (first >= kPatterns) return;
    for (uint64_t bits = first; bits < first + kChunk; ++bits) {
      const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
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
        const std::string written =
            text + "\r\n" + std::string(travero::kShortNumberReadAhead, '7');
        float plainRead = 0;
        readDiffers = readDiffers ||
                      !readShortFileDigits(written.data() + 1, written.data() + text.size() - 1,
                                           written[0] == '-', plainRead) ||
                      !same(plainRead, reference);
      }
      tally.textMismatches += textDiffers;
      tally.readMismatches += readDiffers;
      if ((textDiffers || readDiffers) && tally.examples.size() < 8) {
        tally.examples.push_back(static_cast<uint32_t>(bits));
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
                              : std::max(1u, std::thread::hardware_concurrency());
  const auto start = std::chrono::steady_clock::now();
  std::atomic<uint64_t> next{0};
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back(sweep, std::ref(next), std::ref(tallies[t]));
  }
  for (std::thread& w : workers) w.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  Tally all;
  for (const Tally& t : tallies) {
    all.textMismatches += t.textMismatches;
    all.readMismatches += t.readMismatches;
    all.examples.insert(all.examples.end(), t.examples.begin(), t.examples.end());
  }
  std::printf("bit patterns compared: %llu\n", static_cast<unsigned long long>(kPatterns));
  std::printf("number text mismatches: %llu\n",
              static_cast<unsigned long long>(all.textMismatches));
  std::printf("reading the text back, mismatches: %llu\n",
              static_cast<unsigned long long>(all.readMismatches));
  for (size_t i = 0; i < all.examples.size() && i < 8; ++i) {
    const float value = std::bit_cast<float>(all.examples[i]);
    std::printf("  differs: 0x%08x \"%s\" reference \"%s\"\n", all.examples[i],
                numberText(value).c_str(), referenceNumberText(value).c_str());
  }
  std::printf("time: %.1f s on %u threads\n", seconds, threads);
  return all.textMismatches == 0 && all.readMismatches == 0 ? 0 : 1;
}
