// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/station_runs.h"

#include <algorithm>
#include <thread>

namespace travero {

namespace {

// The machine may be shared: a handful of threads at most.
constexpr size_t kMostThreads = 4;
// Runs a thread has, so that none waits long for the others.
constexpr size_t kRunsAThread = 4;

}  // namespace

size_t threadsFor(size_t count) {
  const size_t cores = std::max(1U, std::thread::hardware_concurrency());
  return std::max<size_t>(1, std::min({cores, kMostThreads, count / kLeastRun}));
}

StationRuns runsFor(size_t count, size_t threads) {
  const size_t wanted = threads * kRunsAThread;
  return {count, std::max<size_t>(1, std::min(wanted, count / kLeastRun))};
}

}  // namespace travero
