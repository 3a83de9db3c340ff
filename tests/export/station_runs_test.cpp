// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/station_runs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace travero {
namespace {

// Takes each part it is given, as a file would.
class Collect : public DocumentOutlet {
 public:
  void takePart(std::string& document) override {
    parts += document;
    ++count;
    document.clear();
  }
  std::string parts;
  int count = 0;
};

const size_t kCounts[] = {0, 1, kLeastRun - 1, kLeastRun, 3 * kLeastRun + 7, 100'000};

// Every station is in one run and one only, whatever the survey's size.
TEST(StationRuns, EveryStationIsDoneOnce) {
  for (size_t count : kCounts) {
    std::vector<std::atomic<int>> done(count);
    forEachRun(count, [&done](size_t first, size_t last) {
      for (size_t i = first; i < last; ++i) ++done[i];
    });
    size_t wrong = 0;
    for (const std::atomic<int>& d : done) wrong += d != 1 ? 1 : 0;
    EXPECT_EQ(wrong, 0u) << count;
  }
}

// The runs' texts come in the stations' order, made on threads or not, and
// an outlet gets them in parts of about kDocumentPart, the rest staying in
// the document.
TEST(StationRuns, RunsAreAppendedInTheStationsOrder) {
  for (size_t count : kCounts) {
    std::string expected = "head;";
    for (size_t i = 0; i < count; ++i) expected += std::to_string(i) + (i % 7 == 0 ? "\n" : ";");
    auto make = [](size_t first, size_t last, std::string& text) {
      for (size_t i = first; i < last; ++i) text += std::to_string(i) + (i % 7 == 0 ? "\n" : ";");
    };
    std::string whole = "head;";
    appendRuns(whole, count, nullptr, make);
    EXPECT_TRUE(whole == expected) << count;

    Collect outlet;
    std::string rest = "head;";
    appendRuns(rest, count, &outlet, make);
    EXPECT_TRUE(outlet.parts + rest == expected) << count;
    EXPECT_LT(rest.size(), kDocumentPart) << count;
  }
  // Large texts go out in parts as they come.
  Collect outlet;
  std::string rest;
  appendRuns(rest, 100'000, &outlet, [](size_t first, size_t last, std::string& text) {
    text.append(100 * (last - first), 'x');
  });
  EXPECT_GE(outlet.count, 4);  // a part a run at least
  EXPECT_EQ(outlet.parts.size() + rest.size(), size_t{10'000'000});
}

// A large survey is shared among a few threads, a small one is not.
TEST(StationRuns, OnlyALargeSurveyIsShared) {
  EXPECT_EQ(threadsFor(kLeastRun - 1), 1u);
  EXPECT_LE(threadsFor(1'000'000), 4u);
  EXPECT_EQ(threadsFor(1'000'000),
            std::min<size_t>(4, std::max(1U, std::thread::hardware_concurrency())));
  for (size_t count : kCounts) {
    const StationRuns runs = runsFor(count, threadsFor(count));
    EXPECT_EQ(runs.first(0), 0u);
    EXPECT_EQ(runs.last(runs.runs - 1), count);
    for (size_t k = 0; k < runs.runs; ++k) {
      if (count >= kLeastRun) {
        EXPECT_GE(runs.last(k) - runs.first(k), kLeastRun) << count;
      }
      if (k > 0) {
        EXPECT_EQ(runs.first(k), runs.last(k - 1));
      }
    }
  }
}

}  // namespace
}  // namespace travero
