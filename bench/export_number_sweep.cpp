// SPDX-License-Identifier: GPL-2.0-or-later
// Compares the exporter's number texts (export/text/number_format.h) with
// their std::to_chars and strtod references for every one of the 2^32
// float bit patterns, on every core: the float's shortest and plain texts
// and its decimal value, and the double texts of that value and of it in
// metres (plain, and at three and four decimals, as the formats write
// heights and fixed points). Takes minutes; run by hand, never as a test:
//   build/export_number_sweep [threads]
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "export/text/number_format.h"
#include "support/export_number_references.h"

namespace {

using namespace travero;
using namespace travero::testing;

constexpr uint64_t kPatterns = uint64_t{1} << 32;
constexpr uint64_t kChunk = uint64_t{1} << 20;
constexpr double kMetresPerFoot = 0.3048;

struct Tally {
  uint64_t mismatches = 0;
  std::vector<uint32_t> examples;  // the first few patterns that differ
};

bool sameDouble(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

bool agrees(float value) {
  const double decimal = referenceDecimalValue(value);
  if (shortestText(value) != referenceShortestText(value) ||
      plainFloatText(value) != referencePlainFloatText(value) ||
      !sameDouble(decimalValue(value), decimal) ||
      plainText(decimal) != referencePlainText(decimal)) {
    return false;
  }
  const double metres = decimal * kMetresPerFoot;
  return plainText(metres) == referencePlainText(metres) &&
         fixedText(metres, 3) == referenceFixedText(metres, 3) &&
         fixedText(metres, 4) == referenceFixedText(metres, 4);
}

void sweep(std::atomic<uint64_t>& next, Tally& tally) {
  for (;;) {
    const uint64_t first = next.fetch_add(kChunk);
    if (first >= kPatterns) return;
    for (uint64_t bits = first; bits < first + kChunk; ++bits) {
      if (agrees(std::bit_cast<float>(static_cast<uint32_t>(bits)))) continue;
      ++tally.mismatches;
      if (tally.examples.size() < 8) tally.examples.push_back(static_cast<uint32_t>(bits));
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
    all.mismatches += t.mismatches;
    all.examples.insert(all.examples.end(), t.examples.begin(), t.examples.end());
  }
  std::printf("bit patterns compared: %llu\n", static_cast<unsigned long long>(kPatterns));
  std::printf("mismatches: %llu\n", static_cast<unsigned long long>(all.mismatches));
  for (size_t i = 0; i < all.examples.size() && i < 8; ++i) {
    const float value = std::bit_cast<float>(all.examples[i]);
    std::printf(
        "  differs: 0x%08x shortest \"%s\" reference \"%s\", plain \"%s\" reference \"%s\"\n",
        all.examples[i], shortestText(value).c_str(), referenceShortestText(value).c_str(),
        plainFloatText(value).c_str(), referencePlainFloatText(value).c_str());
  }
  std::printf("time: %.1f s on %u threads\n", seconds, threads);
  return all.mismatches == 0 ? 0 : 1;
}
