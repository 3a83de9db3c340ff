// SPDX-License-Identifier: GPL-2.0-or-later
// Importing a field book of 32 767 rows (the largest table): one assigned
// station and a traverse of shots in degrees/minutes, feet/inches and
// clinometer readings, with backsights and remarks. The book's steps in
// memory, and the whole run of travero-import on a real disk (read, reduce,
// write through a temporary file with its fsync).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "import/book_columns.h"
#include "import/book_import.h"
#include "import/csv_book.h"
#include "import/import_program.h"
#include "survey_file/survey_format.h"

namespace travero {
namespace {

constexpr int kRows = 32767;

std::string largestBook() {
  std::string book = "to,from,fore,back,tape,clino,remark,north,east\r\n";
  book += "1,,,,,,\"SW corner, iron pin\",1000,2000\r\n";
  for (int i = 2; i <= kRows; ++i) {
    const int degrees = (i * 37) % 360;
    book += std::to_string(i) + ",," + std::to_string(degrees) + "/30," +
            std::to_string((degrees + 180) % 360) + "/30," + std::to_string(50 + i % 200) + "/6," +
            (i % 2 == 0 ? "+" : "-") + std::to_string(i % 12) + ",\"stake " + std::to_string(i) +
            ", flagged\",,\r\n";
  }
  return book;
}

ImportSettings settings() {
  ImportSettings s;
  s.instruments.clinoMode = 1;
  s.instruments.backsightInUse = 1;
  return s;
}

void BM_ImportBookInMemory(benchmark::State& state) {
  const std::string text = largestBook();
  const ImportSettings s = settings();
  for (auto _ : state) {
    const CsvBook csv = readCsv(text);
    std::string failure;
    const std::optional<BookColumns> columns = readColumns(csv.rows.front().fields, failure);
    const ImportedBook book = importBook(csv, *columns, s);
    if (!book.badRows.empty() || book.stations.count() != kRows) std::abort();
    std::string file = surveyFileText({"", s.instruments}, book.stations);
    benchmark::DoNotOptimize(file);
  }
}
BENCHMARK(BM_ImportBookInMemory)->Unit(benchmark::kMillisecond);

void BM_ImportRunOnDisk(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "travero-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  const std::filesystem::path dir = pattern;
  std::ofstream(dir / "book.csv", std::ios::binary) << largestBook();
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    if (runImport(
            {"--clino", "degrees", "-o", (dir / "BOOK.TRV").string(), (dir / "book.csv").string()},
            out, err) != kImportOk) {
      std::abort();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImportRunOnDisk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travero
