// SPDX-License-Identifier: GPL-2.0-or-later
// A field book's rows entered as S and A enter them: each shot's readings
// converted, range-checked and recorded as S records what is typed (through
// survey/shot_readings.h), reduced from its FROM station, and each assigned
// station made as A makes it, in the order of the book. What the program
// would take silently wrong is refused (reading_check.h), and a row that
// cannot be entered is reported, never guessed at.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/instrument_settings.h"
#include "core/station_table.h"
#include "import/book_columns.h"
#include "import/csv_book.h"

namespace travero {

// What a book is entered under: the instrument settings (the backcompass,
// offsets and clinometer as they stand, or on for a book with their column)
// and the station prefix, put in front of every TO name.
struct ImportSettings {
  InstrumentSettings instruments;
  std::string stationPrefix;
};

enum class RowKind { kShot, kAssigned, kMoved };

// One row of the book that was entered.
struct ImportedRow {
  int line = 0;
  RowKind kind = RowKind::kShot;
  int row = 0;                    // its row of the table (for kMoved, the row it moved)
  std::string back;               // a shot's backcompass, as the book has it
  std::optional<int> repeatsRow;  // an earlier row of the same name
};

// A line of the book and what is to be said of it.
struct BookLine {
  int line = 0;
  std::string text;
};

struct ImportedBook {
  StationTable stations{kMaxCapacity};
  std::vector<ImportedRow> rows;
  // Each fault of a bad row; when there is one, the table is not a survey
  // to write (a bad row's TO name stands in it only so that later FROMs
  // find it and report nothing of their own).
  std::vector<BookLine> badRows;
  // Readings taken with a word to say (only the first of several compass
  // readings; a remark A does not take).
  std::vector<BookLine> notes;
  // The line whose station the largest table had no room for.
  std::optional<int> overLimitLine;
};

// The rows of `book` after its header, whose columns are `columns`.
ImportedBook importBook(const CsvBook& book, const BookColumns& columns,
                        const ImportSettings& settings);

}  // namespace travero
