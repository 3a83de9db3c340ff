// SPDX-License-Identifier: GPL-2.0-or-later
// Number text and the file reader's number reading, per value, beside the
// printf and strtod routines the program used before (kept in
// tests/support as references). Survey values are the figures a table
// holds (bearings, tapes, deltas and coordinates of a seven-digit survey);
// bit patterns are any finite float.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/number_scanner.h"
#include "core/number_text.h"
#include "support/reference_numbers.h"

namespace travero {
namespace {

// Times turning floats into text and back over two fixed sets of inputs, made by surveyValues and
// bitPatterns. Each benchmark builds its inputs before its timed loop, goes through the whole set
// once per iteration, and ends in perValue, which turns the time into a cost per value. That
// division uses kValues, so both generators must return exactly that many.
constexpr size_t kValues = 4096;

std::vector<float> surveyValues() {
  // The fixed seed gives each benchmark the same values, so their times can be compared.
  std::mt19937 random(1);
  std::uniform_real_distribution<float> bearing(0, 360);
  std::uniform_real_distribution<float> tape(1, 300);
  std::uniform_real_distribution<float> delta(-300, 300);
  std::uniform_real_distribution<float> coordinate(-20000, 20000);
  std::vector<float> values;
  // Four values are added per round, so 1024 rounds give exactly 4096; a kValues not divisible by
  // four would overshoot the count perValue divides by.
  while (values.size() < kValues) {
    values.push_back(bearing(random));
    values.push_back(tape(random));
    values.push_back(delta(random));
    values.push_back(coordinate(random));
  }
  return values;
}

std::vector<float> bitPatterns() {
  std::mt19937 random(2);
  std::vector<float> values;
  while (values.size() < kValues) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(random()));
    // NaNs and infinities, 1 pattern in 256, are dropped and drawn again, so the count still
    // reaches kValues.
    if (std::isfinite(v)) values.push_back(v);
  }
  return values;
}

std::vector<std::string> textsOf(const std::vector<float>& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  // The string from numberText lives to the end of this statement, long enough for emplace_back to
  // copy its characters.
  for (float v : values) texts.emplace_back(testing::asFileValue(numberText(v)));
  return texts;
}

void perValue(benchmark::State& bench) {
  // The rate counts kValues for each iteration and kInvert makes it seconds per value: an
  // iteration of 409.6 microseconds shows as 100 ns.
  bench.counters["per_value"] = benchmark::Counter(
      static_cast<double>(kValues),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Text(benchmark::State& bench, const std::vector<float>& values) {
  for (auto _ : bench) {
    for (float v : values) benchmark::DoNotOptimize(numberText(v));
  }
  perValue(bench);
}

// As W writes them: into a buffer, no string of their own.
void BM_PutText(benchmark::State& bench, const std::vector<float>& values) {
  char out[kNumberTextRoom];
  for (auto _ : bench) {
    for (float v : values) {
      benchmark::DoNotOptimize(putNumberText(v, out));
      // Makes the bytes in the buffer count as read; otherwise the compiler could drop stores that
      // the next value overwrites.
      benchmark::ClobberMemory();
    }
  }
  perValue(bench);
}

void BM_TextPrintf(benchmark::State& bench, const std::vector<float>& values) {
  for (auto _ : bench) {
    for (float v : values) benchmark::DoNotOptimize(testing::referenceNumberText(v));
  }
  perValue(bench);
}

void BM_Read(benchmark::State& bench, const std::vector<float>& values) {
  // Made ahead of the loop, so that formatting is not timed with reading.
  const std::vector<std::string> texts = textsOf(values);
  for (auto _ : bench) {
    for (const std::string& t : texts) benchmark::DoNotOptimize(scanFileNumber(t).value);
  }
  perValue(bench);
}

void BM_ReadStrtod(benchmark::State& bench, const std::vector<float>& values) {
  const std::vector<std::string> texts = textsOf(values);
  for (auto _ : bench) {
    for (const std::string& t : texts) benchmark::DoNotOptimize(testing::referenceFileNumber(t));
  }
  perValue(bench);
}

BENCHMARK_CAPTURE(BM_Text, survey_values, surveyValues());
BENCHMARK_CAPTURE(BM_Text, bit_patterns, bitPatterns());
BENCHMARK_CAPTURE(BM_PutText, survey_values, surveyValues());
BENCHMARK_CAPTURE(BM_PutText, bit_patterns, bitPatterns());
BENCHMARK_CAPTURE(BM_TextPrintf, survey_values, surveyValues());
BENCHMARK_CAPTURE(BM_TextPrintf, bit_patterns, bitPatterns());
BENCHMARK_CAPTURE(BM_Read, survey_values, surveyValues());
BENCHMARK_CAPTURE(BM_Read, bit_patterns, bitPatterns());
BENCHMARK_CAPTURE(BM_ReadStrtod, survey_values, surveyValues());
BENCHMARK_CAPTURE(BM_ReadStrtod, bit_patterns, bitPatterns());

}  // namespace
}  // namespace travero
