// SPDX-License-Identifier: GPL-2.0-or-later
// Recalculating a traverse that fills the largest table: every row looks up
// its FROM station by name, so the lookup must not cost a search per row.
#include <benchmark/benchmark.h>

#include <string>

#include "core/program_state.h"
#include "review/recalculation.h"
#include "support/test_platform.h"

namespace travero {
namespace {

constexpr int kCapacity = 32766;  // rows 0 .. 32766: 32 767 stations

// Row 0 assigned, every other row shot from the one before it; or, with
// `fromFirst`, every shot from the assigned station.
ProgramState fullTraverse(bool fromFirst) {
  ProgramState state;
  state.stations = StationTable(kCapacity);
  StationRecord start;
  start.name = start.fromName = "prefix0";
  start.north = 1000;
  start.east = 500;
  state.stations.append(start);
  for (int i = 1; !state.stations.full(); ++i) {
    StationRecord r;
    r.name = "prefix" + std::to_string(i);
    r.fromName = fromFirst ? "prefix0" : "prefix" + std::to_string(i - 1);
    r.compass = static_cast<float>((i * 37) % 360);
    r.tape = 20 + static_cast<float>(i % 50);
    r.clino = static_cast<float>(i % 21 - 10);
    state.stations.append(r);
  }
  return state;
}

void recalculateFullTable(benchmark::State& bench, bool fromFirst) {
  ProgramState state = fullTraverse(fromFirst);
  state.settings.declination = 7.5f;
  testing::TestPlatform tp;  // no key is ever asked for
  for (auto _ : bench) {
    recalculate(state, tp.console, 0, state.stationCount() - 1);
    benchmark::DoNotOptimize(state.stations.row(kCapacity).north);
  }
  bench.SetItemsProcessed(bench.iterations() * state.stationCount());
}

void BM_RecalculateChainedTraverse(benchmark::State& bench) {
  recalculateFullTable(bench, false);
}
BENCHMARK(BM_RecalculateChainedTraverse)->Unit(benchmark::kMillisecond);

void BM_RecalculateRadialSurvey(benchmark::State& bench) {
  recalculateFullTable(bench, true);
}
BENCHMARK(BM_RecalculateRadialSurvey)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travero
