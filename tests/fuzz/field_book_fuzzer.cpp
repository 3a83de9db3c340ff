// SPDX-License-Identifier: GPL-2.0-or-later
// A field book read and entered as the importer enters it. The input's first
// byte chooses the settings (the compass notation, the tape unit, the
// clinometer, a prefix or none); the rest is the book's CSV. The header and
// the rows must be taken apart without a fault; every line said of a bad
// row or a note must be one line with no control character; and a book with
// no bad row must give a survey file that the program's reader reads back
// whole, every record, and that W writes again byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/station_table.h"
#include "fuzz_check.h"
#include "import/book_columns.h"
#include "import/book_import.h"
#include "import/csv_book.h"
#include "survey_file/survey_format.h"
#include "survey_file/survey_reader.h"

namespace {

using travero::fuzzing::fail;
using travero::fuzzing::quoted;

travero::ImportSettings settingsOf(uint8_t choice) {
  travero::ImportSettings s;
  static constexpr float kNotations[] = {0, 1, 0.9f};
  static constexpr float kTapes[] = {1, 3.28083f, 16.5f, 66, 2.5f};
  static constexpr float kClinos[] = {1, 0.9f, 2, 0};
  s.instruments.QZ = kNotations[choice % 3];
  s.instruments.tapeFactor = kTapes[(choice / 3) % 5];
  s.instruments.clinoMode = kClinos[(choice / 15) % 4];
  s.stationPrefix = choice & 0x80 ? "P" : "";
  return s;
}

void checkLine(const std::string& line) {
  for (char c : line) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) fail("a control character in a message", quoted(line));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  travero::fuzzing::InputBytes input(data, size);
  travero::ImportSettings settings = settingsOf(input.byte());
  const std::string text = input.rest();
  const travero::CsvBook csv = travero::readCsv(text);
  if (csv.rows.empty()) return 0;
  std::string failure;
  const std::optional<travero::BookColumns> columns =
      travero::readColumns(csv.rows.front().fields, failure);
  if (!columns) {
    if (failure.empty()) fail("a header refused in no words");
    checkLine(failure);
    return 0;
  }
  if (columns->has(travero::Column::kBack)) settings.instruments.backsightInUse = 1;
  if (columns->has(travero::Column::kOffset)) settings.instruments.offsetsInUse = 1;
  const travero::ImportedBook book = travero::importBook(csv, *columns, settings);
  for (const travero::BookLine& line : book.badRows) checkLine(line.text);
  for (const travero::BookLine& line : book.notes) checkLine(line.text);
  if (!book.badRows.empty() || book.overLimitLine) return 0;

  const travero::SurveyHeader header{settings.stationPrefix, settings.instruments};
  const std::string file = travero::surveyFileText(header, book.stations);
  const travero::ParsedSurvey read = travero::parseSurveyFile(file);
  if (!read.headerComplete || read.endedInsideRecord ||
      read.records.size() != static_cast<size_t>(book.stations.count())) {
    fail("the survey file does not read back whole", quoted(file));
  }
  travero::StationTable again(travero::kMaxCapacity);
  for (const travero::StationRecord& r : read.records) again.append(r);
  if (travero::surveyFileText(read.header, again) != file) {
    fail("R then W changes the survey file", quoted(file));
  }
  return 0;
}
