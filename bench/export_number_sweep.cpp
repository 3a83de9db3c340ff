// SPDX-License-Identifier: GPL-2.0-or-later
// Compares the exporter's number texts (export/text/number_format.h) with
// their std::to_chars and strtod references for every one of the 2^32
// float bit patterns, on every core: the float's shortest and plain texts
// and its decimal value, and the double texts of that value and of it in
// metres (plain, and at three and four decimals, as the formats write
// heights and fixed points). Takes minutes; run by hand, never as a test:
//   build/export_number_sweep [threads]
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "export/text/number_format.h"
#include "support/export_number_references.h"
#include "support/float_sweep.h"

namespace {

using namespace travero;
using namespace travero::testing;

constexpr double kMetresPerFoot = 0.3048;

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

}  // namespace

int main(int argc, char** argv) {
  const SweepOutcome all = sweepEveryFloat(sweepThreads(argc, argv), [](uint32_t bits) {
    return agrees(std::bit_cast<float>(bits)) ? 0U : 1U;
  });
  const uint64_t mismatches = all.mismatches[0];
  std::printf("bit patterns compared: %llu\n", 1ULL << 32);
  std::printf("mismatches: %llu\n", static_cast<unsigned long long>(mismatches));
  for (uint32_t example : all.examples) {
    const float value = std::bit_cast<float>(example);
    std::printf(
        "  differs: 0x%08x shortest \"%s\" reference \"%s\", plain \"%s\" reference \"%s\"\n",
        example, shortestText(value).c_str(), referenceShortestText(value).c_str(),
        plainFloatText(value).c_str(), referencePlainFloatText(value).c_str());
  }
  std::printf("time: %.1f s on %u threads\n", all.seconds, all.threads);
  return mismatches == 0 ? 0 : 1;
}
