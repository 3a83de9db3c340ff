// SPDX-License-Identifier: GPL-2.0-or-later
// The columns of a field book, as its header row names them: in any order
// and any case, by the importer's names or the words field books use.
//
//   to       station                 north
//   from                             east
//   fore     compass, azimuth, bearing
//   back
//   tape     distance
//   clino    inclination, slope
//   offset
//   remark
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace travero {

enum class Column { kTo, kFrom, kFore, kBack, kTape, kClino, kOffset, kRemark, kNorth, kEast };
inline constexpr size_t kColumnCount = 10;

// The importer's name of a column ("to", "fore", ...).
std::string_view columnName(Column column);
// "to, from, fore, ...": every name, for messages.
std::string columnNameList();

struct BookColumns {
  // Where each column stands in a row, when the book has it.
  std::array<std::optional<size_t>, kColumnCount> at;
  // Each column's heading as the book writes it (blanks around dropped),
  // which messages about its fields use.
  std::array<std::string, kColumnCount> heading;
  size_t width = 0;  // the fields of the header row, unnamed ones included

  bool has(Column c) const { return at[static_cast<size_t>(c)].has_value(); }
  const std::string& headingOf(Column c) const { return heading[static_cast<size_t>(c)]; }
};

// The columns the header row names. A heading that names no column (and is
// not empty), a column named twice, or a book without the columns it needs
// (to; fore with tape, or north with east, or both) gives the one line that
// says so in `failure`, and nullopt. An empty heading names no column: its
// fields must stay empty.
std::optional<BookColumns> readColumns(const std::vector<std::string>& header,
                                       std::string& failure);

}  // namespace travero
