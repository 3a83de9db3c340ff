// SPDX-License-Identifier: GPL-2.0-or-later
// A field book as CSV text (RFC 4180): a header row, then a row a line.
// The delimiter is the one the header row uses, a comma or a semicolon; a
// field in double quotes may hold it, a line end, or a quote written twice.
// Line ends are CR LF or LF; a UTF-8 byte-order mark in front is dropped.
// Fields keep the bytes of the book, whatever their encoding.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace travero {

struct CsvRow {
  int line = 0;  // the line of the book the row begins on, from 1
  std::vector<std::string> fields;
  // Empty, or why the row is no CSV (its fields are then what was read).
  std::string fault;
};

struct CsvBook {
  char delimiter = ',';
  std::vector<CsvRow> rows;  // the header row first
};

// The first comma or semicolon of the first line that stands outside
// quotes, or 0 when it has none.
char delimiterOf(std::string_view text);

// Every row of `text`; an empty text has none. A line end that ends the
// text starts no further row.
CsvBook readCsv(std::string_view text);

// Whether every field of the row is empty or blanks (a blank line, or a
// spreadsheet's row of delimiters alone).
bool blankRow(const CsvRow& row);

}  // namespace travero
