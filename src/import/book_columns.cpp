// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/book_columns.h"

#include <string_view>

#include "import/shown_text.h"
#include "platform/ascii.h"

namespace travero {

namespace {

// Turns a field book's header row into the places of its columns. One table holds the accepted
// words for each column, and both the matching of headings and the names in messages draw on it.
// readColumns trims each heading, looks it up without regard to case and notes its index, then
// checks that the columns found make a usable book. What it returns lets the import reach a field
// by column, whatever order the book has.
struct ColumnWords {
  Column column;
  std::array<std::string_view, 4> words;  // the first is the importer's name
};

// The entries must stand in the order of the Column enum, because columnName takes the enum's
// value as an index. Word slots left over are empty, and columnOf skips them.
constexpr std::array<ColumnWords, kColumnCount> kColumns = {{
    {Column::kTo, {"to", "station"}},
    {Column::kFrom, {"from"}},
    {Column::kFore, {"fore", "compass", "azimuth", "bearing"}},
    {Column::kBack, {"back"}},
    {Column::kTape, {"tape", "distance"}},
    {Column::kClino, {"clino", "inclination", "slope"}},
    {Column::kOffset, {"offset"}},
    {Column::kRemark, {"remark"}},
    {Column::kNorth, {"north"}},
    {Column::kEast, {"east"}},
}};

// Blanks alone give an empty view; otherwise the result points into `text` and lasts only as long
// as it does.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<Column> columnOf(std::string_view heading) {
  for (const ColumnWords& c : kColumns) {
    for (std::string_view word : c.words) {
      if (!word.empty() && sameIgnoringCase(word, heading)) return c.column;
    }
  }
  return std::nullopt;
}

std::string quotedHeading(std::string_view heading) {
  return shownText(heading);
}

}  // namespace

std::string_view columnName(Column column) {
  return kColumns[static_cast<size_t>(column)].words[0];
}

std::string columnNameList() {
  std::string list;
  for (const ColumnWords& c : kColumns) {
    if (!list.empty()) list += ", ";
    list += c.words[0];
  }
  return list;
}

// `failure` must come in empty, since any text in it is taken for a fault found here.
std::optional<BookColumns> readColumns(const std::vector<std::string>& header,
                                       std::string& failure) {
  BookColumns columns;
  columns.width = header.size();
  bool namesAny = false;
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string_view heading = trimmed(header[i]);
    if (heading.empty()) continue;
    const std::optional<Column> column = columnOf(heading);
    if (!column) {
      failure = "the heading " + quotedHeading(heading) + " names no column of a field book (" +
                columnNameList() + ")";
      // The loop goes on after a bad heading, because only the whole row tells whether any column
      // was named; if none was, the message below about a missing header row replaces this one.
      continue;
    }
    namesAny = true;
    const auto c = static_cast<size_t>(*column);
    if (columns.at[c] && failure.empty()) {
      failure = "the headings " + quotedHeading(columns.heading[c]) + " and " +
                quotedHeading(heading) + " name the same column, " +
                std::string(columnName(*column));
    }
    columns.at[c] = i;
    columns.heading[c] = heading;
  }
  if (!namesAny) {
    failure = "no header row: the first line names none of the columns " + columnNameList();
    return std::nullopt;
  }
  if (!failure.empty()) return std::nullopt;
  auto missing = [&](Column c, std::string_view why) {
    failure = "no " + std::string(columnName(c)) + " column" + std::string(why);
    return std::nullopt;
  };
  if (!columns.has(Column::kTo)) return missing(Column::kTo, ": every row names its station");
  // Either column of a pair is enough to show what the book is for, so a header of "to, tape" is
  // told that the fore is missing and not that both kinds are.
  const bool shots = columns.has(Column::kFore) || columns.has(Column::kTape);
  const bool assigned = columns.has(Column::kNorth) || columns.has(Column::kEast);
  if (!shots && !assigned) {
    failure =
        "neither a fore and a tape column for shots nor a north and an east column "
        "for assigned stations";
    return std::nullopt;
  }
  if (shots && !columns.has(Column::kFore)) return missing(Column::kFore, " beside the tape");
  if (shots && !columns.has(Column::kTape)) return missing(Column::kTape, " beside the fore");
  if (assigned && !columns.has(Column::kNorth)) return missing(Column::kNorth, " beside the east");
  if (assigned && !columns.has(Column::kEast)) return missing(Column::kEast, " beside the north");
  return columns;
}

}  // namespace travero
