// SPDX-License-Identifier: GPL-2.0-or-later
// Writing and reading a survey of 32 767 stations (the largest table) on a
// real disk, in a temporary directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/number_scanner.h"
#include "core/number_text.h"
#include "core/program_state.h"
#include "datafile/read_survey_file.h"
#include "datafile/save_dialogue.h"
#include "datafile/state_file.h"
#include "platform/drives.h"
#include "platform/platform.h"
#include "support/test_platform.h"
#include "survey_file/file_values.h"
#include "survey_file/survey_reader.h"

namespace travero {
namespace {

constexpr int kCapacity = 32766;  // rows 0 .. 32766

ProgramState emptyTable() {
  ProgramState state;
  state.stations = StationTable(kCapacity);
  state.textBudget = textBudgetFor(kCapacity);
  return state;
}

ProgramState fullSurvey() {
  ProgramState state = emptyTable();
  for (int i = 0; i <= kCapacity; ++i) {
    std::string name = "st" + std::to_string(i);
    state.stations.append({name, i == 0 ? "" : "st" + std::to_string(i - 1), 123.4567f, 98.76f,
                           -2.5f, " c123.4567 t98.76 i-2.5", -54.31234f, 82.40012f,
                           1000.0f + static_cast<float>(i) * 0.37f,
                           2000.0f - static_cast<float>(i) * 0.81f, "a remark, with commas"});
  }
  return state;
}

struct Disk {
  Disk() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "travero-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
  }
  ~Disk() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

void BM_WriteFullSurvey(benchmark::State& bench) {
  Disk disk;
  RealDrives drives({{'A', disk.dir.string()}});
  testing::TestPlatform tp;
  Platform platform{tp.console, tp.printer, tp.graphics, drives};
  ProgramState state = fullSurvey();
  for (auto _ : bench) {
    if (!writeSurveyFile(state, platform, DataFileName{"A:", "big.TRV"})) {
      bench.SkipWithError("write failed");
      break;
    }
  }
  bench.counters["bytes"] = static_cast<double>(std::filesystem::file_size(disk.dir / "big.TRV"));
}
BENCHMARK(BM_WriteFullSurvey)->Unit(benchmark::kMillisecond);

void BM_ReadFullSurvey(benchmark::State& bench) {
  Disk disk;
  RealDrives drives({{'A', disk.dir.string()}});
  testing::TestPlatform tp;
  Platform platform{tp.console, tp.printer, tp.graphics, drives};
  {
    ProgramState state = fullSurvey();
    writeSurveyFile(state, platform, DataFileName{"A:", "big.TRV"});
  }
  for (auto _ : bench) {
    bench.PauseTiming();
    ProgramState state = emptyTable();
    tp.keyboard = MemoryKeyboard("big\n");
    bench.ResumeTiming();
    readSurveyFile(state, platform);
    if (state.stationCount() != kCapacity + 1) {
      bench.SkipWithError("not every station was read");
      break;
    }
  }
}
BENCHMARK(BM_ReadFullSurvey)->Unit(benchmark::kMillisecond);

// A field survey as bench/full_job.sh writes it: a traverse of 32 767
// stations whose readings have seven significant digits, so that numbers of
// every length ("0", " 17.65432 ", "-8.123457 ", " 1009.045 ") follow one
// another as in a real file.
std::string fieldSurveyText() {
  std::string text =
      "Data for TRAVERO\r\nS\r\n 7.5 \r\n 0 \r\n 0 \r\n\r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 "
      "\r\n"
      "TRAVERO1\\The TRAVERO project\\see README.md\\see README.md\r\n";
  double north = 1000;
  double east = 2000;
  char record[256];
  for (int i = 0; i <= kCapacity; ++i) {
    const double compass = std::fmod(i * 37.12345, 260) + 100.1234567;
    const double tape = 10 + std::fmod(i * 7.654321, 89);
    const double dn = tape * 0.5123457;
    const double de = -tape * 0.8123457;
    if (i > 0) {
      north += dn;
      east += de;
    }
    const int length =
        std::snprintf(record, sizeof record,
                      "S%d\r\nS%d\r\n %.7g \r\n %.7g \r\n 0 \r\n c%.7g t%.7g\r\n"
                      " %.7g \r\n%.7g \r\n %.7g \r\n %.7g \r\n 0 \r\n 0 \r\n\r\n",
                      i, i > 0 ? i - 1 : 0, compass, tape, compass, tape, dn, de, north, east);
    text.append(record, static_cast<size_t>(length));
  }
  return text;
}

// R's reading of that file from memory, records made and thrown away: the
// value reader and the number scan where they meet the file's own text.
void BM_ReadFieldSurvey(benchmark::State& bench) {
  const std::string text = fieldSurveyText();
  for (auto _ : bench) {
    MemorySource source(text);
    SurveyReading reading =
        readSurvey(source, std::nullopt, [](StationRecord&& r) { benchmark::DoNotOptimize(r); });
    if (reading.taken != kCapacity + 1) {
      bench.SkipWithError("not every station was read");
      break;
    }
  }
  bench.SetBytesProcessed(bench.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadFieldSurvey)->Unit(benchmark::kMillisecond);

// Only the numbers of that file, each a value on its line, read sixteen at
// a time as a record's values are read.
void BM_ReadFieldSurveyNumbers(benchmark::State& bench) {
  const std::string survey = fieldSurveyText();
  std::string text;
  int64_t count = 0;
  for (size_t at = 0; at < survey.size();) {
    const size_t end = survey.find('\n', at) + 1;
    const std::string_view line(survey.data() + at, end - at);
    if (line.size() > 3 && line[line.size() - 3] == ' ') {
      text += line;
      ++count;
    }
    at = end;
  }
  std::array<float, 16> values{};
  std::array<FileItem, 16> run{};
  for (size_t i = 0; i < run.size(); ++i) run[i] = {FileItem::Kind::kNumber, nullptr, &values[i]};
  for (auto _ : bench) {
    FileValueReader in(text);
    float sum = 0;
    bool onlyEmptyLines = false;
    while (in.items(run.data(), run.size(), onlyEmptyLines)) {
      for (float v : values) sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  bench.SetItemsProcessed(bench.iterations() * count);
}
BENCHMARK(BM_ReadFieldSurveyNumbers)->Unit(benchmark::kMillisecond);

// The parts of R: the bytes scanned by the value rules alone (every record
// past a row limit of 0, so nothing is kept or converted), then every value
// kept and converted but the records thrown away, then the number items'
// conversions alone.
void BM_ReadCountingOnly(benchmark::State& bench) {
  std::string text = surveyFileText(fullSurvey());
  for (auto _ : bench) {
    MemorySource source(text);
    SurveyReading reading = readSurvey(source, 0, [](StationRecord&&) {});
    benchmark::DoNotOptimize(reading.leftOut);
  }
}
BENCHMARK(BM_ReadCountingOnly)->Unit(benchmark::kMillisecond);

void BM_ReadKeepingNothing(benchmark::State& bench) {
  std::string text = surveyFileText(fullSurvey());
  for (auto _ : bench) {
    MemorySource source(text);
    SurveyReading reading =
        readSurvey(source, std::nullopt, [](StationRecord&& r) { benchmark::DoNotOptimize(r); });
    benchmark::DoNotOptimize(reading.taken);
  }
}
BENCHMARK(BM_ReadKeepingNothing)->Unit(benchmark::kMillisecond);

void BM_ConvertTheFilesNumbers(benchmark::State& bench) {
  // The seven kept number items of every record, as the file writes them.
  ProgramState state = fullSurvey();
  std::vector<std::string> tokens;
  for (int i = 0; i < state.stationCount(); ++i) {
    const StationRow r = state.stations.row(i);
    for (float v : {r.compass, r.tape, r.clino, r.deltaNorth, r.deltaEast, r.north, r.east}) {
      std::string line = numberText(v);
      size_t start = line.find_first_not_of(' ');
      tokens.push_back(line.substr(start, line.find(' ', start) - start));
    }
  }
  for (auto _ : bench) {
    float sum = 0;
    for (const std::string& t : tokens) sum += scanFileNumber(t).value;
    benchmark::DoNotOptimize(sum);
  }
  bench.SetItemsProcessed(bench.iterations() * static_cast<int64_t>(tokens.size()));
}
BENCHMARK(BM_ConvertTheFilesNumbers)->Unit(benchmark::kMillisecond);

// The same numbers read where they lie, each on its line as the file holds
// it, as the reader reads them.
void BM_ConvertTheFilesNumbersInPlace(benchmark::State& bench) {
  ProgramState state = fullSurvey();
  std::string lines;
  std::vector<size_t> starts;
  for (int i = 0; i < state.stationCount(); ++i) {
    const StationRow r = state.stations.row(i);
    for (float v : {r.compass, r.tape, r.clino, r.deltaNorth, r.deltaEast, r.north, r.east}) {
      const std::string text = numberText(v);
      starts.push_back(lines.size() + (text[0] == ' ' ? 1 : 0));
      lines += text + "\r\n";
    }
  }
  for (auto _ : bench) {
    float sum = 0;
    for (size_t start : starts) sum += scanFileNumberAt(lines.c_str() + start).value;
    benchmark::DoNotOptimize(sum);
  }
  bench.SetItemsProcessed(bench.iterations() * static_cast<int64_t>(starts.size()));
}
BENCHMARK(BM_ConvertTheFilesNumbersInPlace)->Unit(benchmark::kMillisecond);

// The same numbers as the reader reads a number that is its whole line:
// where it ends is known, and the word after it may be read.
void BM_ConvertTheFilesNumbersShort(benchmark::State& bench) {
  ProgramState state = fullSurvey();
  std::string lines;
  std::vector<std::pair<size_t, size_t>> spans;
  for (int i = 0; i < state.stationCount(); ++i) {
    const StationRow r = state.stations.row(i);
    for (float v : {r.compass, r.tape, r.clino, r.deltaNorth, r.deltaEast, r.north, r.east}) {
      const std::string text = numberText(v);
      const size_t start = lines.size() + (text[0] == ' ' ? 1 : 0);
      spans.emplace_back(start, lines.size() + text.size() - 1);
      lines += text + "\r\n";
    }
  }
  lines.append(kShortNumberReadAhead, '\0');
  for (auto _ : bench) {
    float sum = 0;
    for (const auto& [start, end] : spans) {
      float value = 0;
      if (!readShortFileNumber(lines.data() + start, lines.data() + end, value)) {
        bench.SkipWithError("a number of the file is not short");
        return;
      }
      sum += value;
    }
    benchmark::DoNotOptimize(sum);
  }
  bench.SetItemsProcessed(bench.iterations() * static_cast<int64_t>(spans.size()));
}
BENCHMARK(BM_ConvertTheFilesNumbersShort)->Unit(benchmark::kMillisecond);

// The parts of W: the file made in pieces and thrown away (no disk), and
// the number text of its numbers alone.
class NoFile : public FileWriter {
 public:
  Status write(std::string_view bytes) override {
    written += bytes.size();
    return {};
  }
  Status commit() override { return {}; }
  Status commitNew() override { return {}; }
  size_t written = 0;
};

void BM_WriteToNoFile(benchmark::State& bench) {
  ProgramState state = fullSurvey();
  for (auto _ : bench) {
    NoFile file;
    writeSurveyBody(headerOf(state), state.stations, file);
    benchmark::DoNotOptimize(file.written);
  }
}
BENCHMARK(BM_WriteToNoFile)->Unit(benchmark::kMillisecond);

void BM_NumberTextOfTheFile(benchmark::State& bench) {
  ProgramState state = fullSurvey();
  for (auto _ : bench) {
    size_t length = 0;
    for (int i = 0; i < state.stationCount(); ++i) {
      const StationRow r = state.stations.row(i);
      for (float v : {r.compass, r.tape, r.clino, r.deltaNorth, r.deltaEast, r.north, r.east}) {
        length += numberText(v).size();
      }
      length += 2 * wholeNumberText(0).size();
    }
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(BM_NumberTextOfTheFile)->Unit(benchmark::kMillisecond);

// The same written in place, as the writer writes them.
void BM_NumberTextOfTheFileInPlace(benchmark::State& bench) {
  ProgramState state = fullSurvey();
  std::vector<char> out(kNumberTextRoom);
  for (auto _ : bench) {
    size_t length = 0;
    for (int i = 0; i < state.stationCount(); ++i) {
      const StationRow r = state.stations.row(i);
      for (float v : {r.compass, r.tape, r.clino, r.deltaNorth, r.deltaEast, r.north, r.east}) {
        length += static_cast<size_t>(putNumberText(v, out.data()) - out.data());
      }
    }
    benchmark::DoNotOptimize(length);
  }
  bench.SetItemsProcessed(bench.iterations() * 7 * static_cast<int64_t>(state.stationCount()));
}
BENCHMARK(BM_NumberTextOfTheFileInPlace)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travero
