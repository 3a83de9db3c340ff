// SPDX-License-Identifier: GPL-2.0-or-later
// The exhaustive sweeps' runner: every one of the 2^32 float bit patterns
// given to a check, in chunks shared among threads. The check says which
// kinds of mismatch a pattern shows, one bit a kind (0 when it agrees);
// each kind is counted, and the first few patterns that showed any kept.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace travero::testing {

struct SweepOutcome {
  static constexpr size_t kKinds = 4;
  std::array<uint64_t, kKinds> mismatches{};
  std::vector<uint32_t> examples;  // the first few patterns that differ
  double seconds = 0;
  unsigned threads = 0;
};

// The threads of a sweep's command line, [threads]: every core by default.
inline unsigned sweepThreads(int argc, char** argv) {
  return argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
                  : std::max(1U, std::thread::hardware_concurrency());
}

template <typename Check>
SweepOutcome sweepEveryFloat(unsigned threads, Check check) {
  constexpr uint64_t kPatterns = uint64_t{1} << 32;
  constexpr uint64_t kChunk = uint64_t{1} << 20;
  constexpr size_t kExamples = 8;
  const auto start = std::chrono::steady_clock::now();
  std::atomic<uint64_t> next{0};
  std::vector<SweepOutcome> tallies(threads);
  auto sweep = [&](SweepOutcome& tally) {
    for (;;) {
      const uint64_t first = next.fetch_add(kChunk);
      if (first >= kPatterns) return;
      for (uint64_t bits = first; bits < first + kChunk; ++bits) {
        const unsigned kinds = check(static_cast<uint32_t>(bits));
        if (kinds == 0) continue;
        for (size_t k = 0; k < SweepOutcome::kKinds; ++k) tally.mismatches[k] += (kinds >> k) & 1;
        if (tally.examples.size() < kExamples)
          tally.examples.push_back(static_cast<uint32_t>(bits));
      }
    }
  };
  std::vector<std::thread> workers;
  for (SweepOutcome& tally : tallies) workers.emplace_back(sweep, std::ref(tally));
  for (std::thread& w : workers) w.join();
  SweepOutcome all;
  all.threads = threads;
  all.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const SweepOutcome& t : tallies) {
    for (size_t k = 0; k < SweepOutcome::kKinds; ++k) all.mismatches[k] += t.mismatches[k];
    all.examples.insert(all.examples.end(), t.examples.begin(), t.examples.end());
  }
  if (all.examples.size() > kExamples) all.examples.resize(kExamples);
  return all;
}

}  // namespace travero::testing
