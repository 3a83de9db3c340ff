// SPDX-License-Identifier: GPL-2.0-or-later
// The CSV export of the largest survey (32 767 stations) with 1 000 loops,
// unadjusted and adjusted by the compass rule (sparse least squares over
// every loop at once, heights too). The adjusted export should take at most
// twice as long as the unadjusted one: BM_CsvCompass says the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/station_record.h"
#include "export/export_fixture.h"
#include "export/export_program.h"
#include "survey_file/survey_format.h"

namespace travero {
namespace {

constexpr int kStations = 32767;
constexpr int kLoops = 1000;
constexpr int kLoopCourses = 25;

std::string name(int i) {
  return "st" + std::to_string(i);
}

// A winding traverse that every 32 stations closes a loop of 25 courses back
// onto a station it passed, a foot or so out, with inclinations.
struct BigSurvey {
  std::string text;
  std::vector<std::string> equates;
};

BigSurvey bigSurvey() {
  BigSurvey survey;
  survey.text = fileTitleLine() + headerBody(SurveyHeader{"", {}});
  std::vector<float> north(kStations);
  std::vector<float> east(kStations);
  StationRecord first;
  first.name = first.fromName = name(0);
  first.originalInput = " c0 t0";
  appendRecord(first, survey.text);
  const int spacing = (kStations - 1) / kLoops;
  for (int i = 1; i < kStations; ++i) {
    StationRecord r;
    r.name = name(i);
    r.fromName = name(i - 1);
    float dN = 40 * std::cos(i * 0.37f) + 10;
    float dE = 40 * std::sin(i * 0.37f) + 5;
    if (i % spacing == 0 && static_cast<int>(survey.equates.size()) < kLoops) {
      const int back = i - kLoopCourses;
      dN = north[static_cast<size_t>(back)] - north[static_cast<size_t>(i - 1)] + 0.7f;
      dE = east[static_cast<size_t>(back)] - east[static_cast<size_t>(i - 1)] - 0.4f;
      survey.equates.push_back(name(back) + "=" + name(i));
    }
    r.clino = 3 * std::sin(i * 0.11f);
    const float horizontal = std::hypot(dN, dE);
    r.tape = horizontal / std::cos(r.clino / 57.29578f);
    r.compass = std::atan2(dE, dN) * 57.29578f + (dE < 0 ? 360 : 0);
    r.deltaNorth = dN;
    r.deltaEast = dE;
    north[static_cast<size_t>(i)] = north[static_cast<size_t>(i - 1)] + dN;
    east[static_cast<size_t>(i)] = east[static_cast<size_t>(i - 1)] + dE;
    r.north = north[static_cast<size_t>(i)];
    r.east = east[static_cast<size_t>(i)];
    r.originalInput = " c1 t1 i1";
    r.remark = "station";
    appendRecord(r, survey.text);
  }
  return survey;
}

std::vector<std::string> arguments(const testing::TemporaryDirectory& disk, const BigSurvey& survey,
                                   bool adjusted) {
  std::vector<std::string> a = {"--format", "csv", "-o", disk.file("out.csv")};
  for (const std::string& e : survey.equates) a.insert(a.end(), {"--equate", e});
  if (adjusted) a.insert(a.end(), {"--adjust", "compass"});
  a.push_back(disk.file("big.TRV"));
  return a;
}

bool exported(const std::vector<std::string>& a) {
  return testing::run(a).status == kExportOk;
}

// Seconds of the best of a few runs.
double bestOf(const std::vector<std::string>& a) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    exported(a);
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void run(benchmark::State& bench, bool adjusted) {
  testing::TemporaryDirectory disk;
  const BigSurvey survey = bigSurvey();
  disk.write("big.TRV", survey.text);
  const std::vector<std::string> a = arguments(disk, survey, adjusted);
  for (auto _ : bench) {
    if (!exported(a)) {
      bench.SkipWithError("the export failed");
      break;
    }
  }
  if (adjusted) {
    bench.counters["times_unadjusted"] = bestOf(a) / bestOf(arguments(disk, survey, false));
  }
}

void BM_CsvUnadjusted(benchmark::State& bench) {
  run(bench, false);
}
BENCHMARK(BM_CsvUnadjusted)->Unit(benchmark::kMillisecond);

void BM_CsvCompass(benchmark::State& bench) {
  run(bench, true);
}
BENCHMARK(BM_CsvCompass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travero
