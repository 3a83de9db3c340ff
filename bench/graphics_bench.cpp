// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing a plan of the largest table on the graphics screen shown as
// braille: every line redraws the text cells it passes through, so a map
// costs the length of its lines, not the area each one spans.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "support/test_platform.h"

namespace travero {
namespace {

constexpr int kStations = 32767;

// A radial survey: every shot from the middle of the screen to a point near
// its edge, the longest lines a map of that table has.
void BM_DrawRadialPlan(benchmark::State& bench) {
  testing::TestPlatform tp;
  for (auto _ : bench) {
    if (!tp.graphics.open().ok()) bench.SkipWithError("the graphics screen did not open");
    for (int i = 0; i < kStations; ++i) {
      const double angle = 2 * std::numbers::pi * i / kStations;
      tp.graphics.line(320, 100, static_cast<float>(320 + 310 * std::cos(angle)),
                       static_cast<float>(100 + 95 * std::sin(angle)));
    }
    benchmark::DoNotOptimize(tp.graphics.pixel(320, 100));
    tp.graphics.close();
  }
  bench.SetItemsProcessed(bench.iterations() * kStations);
}
BENCHMARK(BM_DrawRadialPlan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travero
