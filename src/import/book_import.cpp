// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/book_import.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/diagnostics.h"
#include "core/line_prompt.h"
#include "core/number_text.h"
#include "core/station_prefix.h"
#include "import/reading_check.h"
#include "import/shown_text.h"
#include "platform/ascii.h"
#include "platform/line_editor.h"
#include "survey/assign_coordinates.h"
#include "survey/measurement_parser.h"
#include "survey/reduction.h"
#include "survey/shot_readings.h"

namespace travero {

namespace {

// The parsers' lines for one reading, kept to be told with its row: why
// it could not be read, and whether it held several compass readings.
class ReadingDiagnostics final : public Diagnostics {
 public:
  void bell() override {}
  void printLine(std::string_view line) override {
    // This notice is no reason to refuse a reading, so it is kept as a flag and stays out of
    // `why`, which judge would report as a fault.
    if (line == kSeveralReadingsNotice) {
      severalReadings = true;
      return;
    }
    if (!why.empty()) why += ' ';
    why += line;
  }
  std::string why;
  bool severalReadings = false;
};

// A field as the line prompt delivers it: blanks at both ends dropped.
std::string_view promptField(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && kLinePromptBlanks.contains(text[first])) ++first;
  size_t last = text.size();
  while (last > first && kLinePromptBlanks.contains(text[last - 1])) --last;
  // A field of blanks alone leaves `first` and `last` equal and gives an empty view.
  return text.substr(first, last - first);
}

std::string plainNumber(float value) {
  const std::string text = numberText(value);
  // Drops a blank in front, if there is one, and always the last character, so numberText must end
  // its text with one to spare: " 365 " gives "365" and "-12 " gives "-12".
  return text.substr(text[0] == ' ' ? 1 : 0, text.size() - (text[0] == ' ' ? 2 : 1));
}

// These two values mark a reading that failed and are no measurement, so judge must not print them
// as numbers.
bool isSentinel(float value) {
  return value == kUnreadable || value == kNoSuchQuadrant;
}

// One row's fields and the faults found in them.
class RowReader {
 public:
  // Only references are kept: the row and the columns must outlive the reader, and so must the
  // views that raw and field return.
  RowReader(const CsvRow& row, const BookColumns& columns) : row_(row), columns_(columns) {}

  bool has(Column c) const { return columns_.has(c); }
  // The field as it stands in the book (empty when the book has no such
  // column).
  std::string_view raw(Column c) const {
    // The index is not checked against the row. It holds because enter turns away rows whose field
    // count differs from the header's before it makes a reader.
    const std::optional<size_t> at = columns_.at[static_cast<size_t>(c)];
    return at ? std::string_view(row_.fields[*at]) : std::string_view{};
  }
  // The field as the prompt takes it; the remark is a whole line.
  std::string_view field(Column c) const {
    return c == Column::kRemark ? raw(c) : promptField(raw(c));
  }
  const std::string& heading(Column c) const { return columns_.headingOf(c); }
  // "fore \"12x\"": the field named for a message.
  std::string named(Column c) const { return heading(c) + " " + shownText(field(c)); }

  void fault(std::string text) { faults.push_back(std::move(text)); }

  std::vector<std::string> faults;

 private:
  const CsvRow& row_;
  const BookColumns& columns_;
};

class BookImporter {
 public:
  // The columns and settings are held by reference and must outlive the importer; `instruments_`
  // points into the same settings.
  BookImporter(const BookColumns& columns, const ImportSettings& settings)
      : columns_(columns), settings_(settings), instruments_(settings.instruments) {}

  // False once the table has no room for another station.
  bool enter(const CsvRow& row) {
    // A bad row is noted and true returned, so that one run reports the faults of the whole book;
    // only a full table ends it.
    if (!row.fault.empty()) {
      bad(row.line, row.fault);
      return true;
    }
    // A row that holds nothing (a blank line, delimiters alone) is no row.
    if (blankRow(row)) return true;
    if (row.fields.size() != columns_.width) {
      bad(row.line, std::to_string(row.fields.size()) +
                        (row.fields.size() == 1 ? " field" : " fields") +
                        ", where the header row has " + std::to_string(columns_.width));
      return true;
    }
    RowReader r(row, columns_);
    if (!wellFormed(row, r)) {
      return standIn(row.line, r, settings_.stationPrefix + std::string(r.field(Column::kTo)));
    }
    // An empty fore with a north or an east makes an assigned station. A row with a fore and a
    // north goes to shoot, which faults the north, and a row with none of the three goes there too
    // and is told so.
    const bool assigned = r.field(Column::kFore).empty() &&
                          !(r.field(Column::kNorth).empty() && r.field(Column::kEast).empty());
    return assigned ? assign(row.line, r) : shoot(row.line, r);
  }

  ImportedBook book;

 private:
  void bad(int line, std::string text) { book.badRows.push_back({line, std::move(text)}); }
  void note(int line, std::string text) { book.notes.push_back({line, std::move(text)}); }
  // The texts are moved out of the reader, so this is called once for a row, when all its faults
  // are gathered.
  void report(int line, RowReader& r) {
    for (std::string& fault : r.faults) bad(line, std::move(fault));
  }

  // Nothing longer than a line the prompts take, no control character
  // anywhere, no "-" alone (which goes back a step at the program's
  // prompts), nothing under a heading that names no column.
  bool wellFormed(const CsvRow& row, RowReader& r) {
    for (size_t i = 0; i < row.fields.size(); ++i) {
      const std::string& text = row.fields[i];
      std::optional<Column> column;
      for (size_t c = 0; c < kColumnCount; ++c) {
        // Looks up the column from its place in the row; a column the book lacks is an empty
        // optional, which equals no index.
        if (columns_.at[c] == i) column = static_cast<Column>(c);
      }
      if (!column) {
        if (promptField(text).empty()) continue;
        r.fault("column " + std::to_string(i + 1) + " has no heading, but holds " +
                shownText(text));
      } else if (text.size() > kLongestLine) {
        r.fault(r.heading(*column) + " holds " + std::to_string(text.size()) +
                " bytes, more than the program's prompts take (" + std::to_string(kLongestLine) +
                ")");
      } else if (holdsControl(text)) {
        r.fault(r.heading(*column) + " holds a control character: " + shownText(text));
      } else if (r.field(*column) == "-") {
        // The remark is compared untrimmed, so "-" alone is refused there but " - " passes.
        r.fault(r.heading(*column) + " is \"-\", which goes back a step at the program's prompts");
      }
    }
    return r.faults.empty();
  }

  // Room for one more station, or the limit reached at this line.
  bool room(int line) {
    // Asked before each append. The line kept in `overLimitLine` is the first whose station found
    // no room, and the false passed up from here stops the import.
    if (!book.stations.full()) return true;
    book.overLimitLine = line;
    return false;
  }

  // A bad row's station, kept so that the rows after it that name it say
  // nothing of their own.
  bool standIn(int line, RowReader& r, const std::string& name) {
    report(line, r);
    if (r.field(Column::kTo).empty()) return true;
    if (!room(line)) return false;
    StationRecord record;
    record.name = name;
    book.stations.append(record);
    // A next row with an empty FROM is then shot from this station, as it would be had this row
    // been good.
    lastStation_ = name;
    return true;
  }

  // A nullopt always comes with a fault in `r`; assign relies on that when it dereferences both
  // values after finding no faults.
  std::optional<float> coordinate(RowReader& r, Column c) {
    std::vector<PromptItem> items;
    switch (splitItems(r.field(c), {ItemKind::kDecimal}, items)) {
      case SplitError::kNone:
        return items[0].decimal;
      case SplitError::kOverflow:
        r.fault(r.named(c) + " is too large a number");
        break;
      case SplitError::kRedo:
        r.fault(r.named(c) + " is no number");
        break;
    }
    return std::nullopt;
  }

  bool assign(int line, RowReader& r) {
    const std::string name = settings_.stationPrefix + std::string(r.field(Column::kTo));
    if (r.field(Column::kTo).empty()) r.fault(r.heading(Column::kTo) + " is empty");
    // A FROM equal to the station's own TO is let through, as it names no other station.
    if (!r.field(Column::kFrom).empty() && r.field(Column::kFrom) != r.field(Column::kTo)) {
      r.fault("an assigned station (north and east, no fore) is shot from nowhere, but " +
              r.named(Column::kFrom) + " names a station");
    }
    std::string shotFields;
    static constexpr std::array kShotColumns = {Column::kBack, Column::kTape, Column::kClino,
                                                Column::kOffset};
    for (Column c : kShotColumns) {
      if (r.field(c).empty()) continue;
      shotFields += (shotFields.empty() ? "" : ", ") + r.heading(c);
    }
    if (!shotFields.empty()) {
      r.fault("an assigned station (north and east, no fore) takes no " + shotFields);
    }
    if (r.field(Column::kNorth).empty() || r.field(Column::kEast).empty()) {
      r.fault("an assigned station needs both " + r.heading(Column::kNorth) + " and " +
              r.heading(Column::kEast));
    }
    // Both are read even if the row already has faults, so that all of them are told at once.
    const std::optional<float> north = coordinate(r, Column::kNorth);
    const std::optional<float> east = coordinate(r, Column::kEast);
    const int existing = book.stations.find(name);
    if (!r.faults.empty()) return existing >= 0 ? (report(line, r), true) : standIn(line, r, name);

    const std::string_view remark = r.field(Column::kRemark);
    if (existing >= 0) {
      // Retyped at A, a station moves; its remark is asked only when new.
      moveStation(book.stations, existing, *north, *east);
      book.rows.push_back({line, RowKind::kMoved, existing, {}, {}});
      if (!remark.empty()) {
        note(line, "station " + shownText(name) +
                       " is assigned already: it moves to the new north and east, and the " +
                       r.heading(Column::kRemark) + " is not taken");
      }
      // `lastStation_` stays as it was: after a move, a shot with an empty FROM still starts at
      // the station entered last, not at the one moved.
      return true;
    }
    if (!room(line)) return false;
    book.stations.append(assignedStation(name, *north, *east, std::string(remark)));
    book.rows.push_back({line, RowKind::kAssigned, book.stations.count() - 1, {}, {}});
    lastStation_ = name;
    return true;
  }

  // The FROM station: the one named (a back-quote in front standing for the
  // prefix), or when none is named the station entered last, as at S.
  std::optional<int> fromStation(RowReader& r, std::string& fromName) {
    const std::string_view typed = r.field(Column::kFrom);
    if (typed.empty()) {
      // This name already carries its prefix, so it does not go through withStationPrefix again.
      fromName = lastStation_;
      if (fromName.empty()) {
        r.fault(r.heading(Column::kFrom).empty() ? "no station before this row to shoot it from"
                                                 : r.heading(Column::kFrom) +
                                                       " is empty, and no station before this "
                                                       "row to shoot it from");
        return std::nullopt;
      }
    } else {
      fromName = withStationPrefix(typed, settings_.stationPrefix);
    }
    // The row's own station is appended only later, so a shot cannot start from itself; a FROM
    // equal to a new TO is reported as unknown.
    const int found = book.stations.find(fromName);
    if (found >= 0) return found;
    std::string why = r.named(Column::kFrom) + " names no station of an earlier row";
    std::string withPrefix = "`";  // appended: g++ 12 misreads a + here (-Wrestrict)
    withPrefix += typed;
    // A second lookup for the message alone: with prefix "B", a FROM of "7" fails but `7 would
    // find "B7", and the fault says so. The row stays bad, since the import does not choose for
    // the user.
    if (!settings_.stationPrefix.empty() && !typed.starts_with('`') &&
        book.stations.find(withStationPrefix(withPrefix, settings_.stationPrefix)) >= 0) {
      why += " (with the prefix, write it " + shownText(withPrefix) + ")";
    }
    r.fault(why);
    return std::nullopt;
  }

  // A reading S would refuse, or one the importer refuses as read wrong.
  void judge(RowReader& r, Column c, ReadingKind kind, const ShotReading& reading,
             const ReadingDiagnostics& said, std::string_view range) {
    // Being in range is not enough, as misreading may still object to the way the field was
    // written. For the rest the order matters: the parser's own words come first, then the values
    // that are no reading, and only a true number is shown with the range it missed.
    if (reading.inRange) {
      const std::string why = misreading(r.field(c), kind, instruments_);
      if (!why.empty()) r.fault(r.named(c) + ": " + why);
    } else if (!said.why.empty()) {
      r.fault(r.named(c) + ": " + said.why);
    } else if (isSentinel(reading.value) ||
               (kind == ReadingKind::kTape && !r.field(c).starts_with('-'))) {
      // A tape the parser could not read comes back as a negative length.
      std::string why = r.named(c) + " is no reading the program can take";
      const TapeUnit unit = tapeUnit(instruments_.tapeFactor);
      // The tape's unit explains the failure here: a "/" sets off a sub-unit, which these two
      // units lack.
      if (kind == ReadingKind::kTape && (unit == TapeUnit::kMeters || unit == TapeUnit::kPaces)) {
        why += ": meters and paces have no sub-unit to write after a \"/\"";
      }
      r.fault(why);
    } else {
      r.fault(r.named(c) + " reads " + plainNumber(reading.value) + std::string(range));
    }
  }

  bool shoot(int line, RowReader& r) {
    const std::string name = settings_.stationPrefix + std::string(r.field(Column::kTo));
    if (r.field(Column::kTo).empty()) r.fault(r.heading(Column::kTo) + " is empty");
    if (!r.field(Column::kNorth).empty() || !r.field(Column::kEast).empty()) {
      r.fault("a shot (a row with a fore) takes no " + r.heading(Column::kNorth) + " or " +
              r.heading(Column::kEast) + ": those are for an assigned station");
    }
    std::string fromName;
    const std::optional<int> from = fromStation(r, fromName);

    StationRecord shot;
    shot.name = name;
    shot.fromName = fromName;
    const std::string_view fore = r.field(Column::kFore);
    // The field as typed is kept beside the value parsed from it, here and for each item below
    // that the instruments use.
    recordReply(shot.originalInput, kCompassItem, fore);
    ReadingDiagnostics compassSaid;
    const ShotReading compass = compassReading(fore, instruments_, compassSaid);
    // An empty fore gets a message of its own and skips judge, which could add a second fault for
    // the same field.
    if (fore.empty()) {
      r.fault(r.has(Column::kFore) ? r.heading(Column::kFore) + " is empty"
                                   : "no fore, and no north and east");
    } else {
      judge(r, Column::kFore, ReadingKind::kCompass, compass, compassSaid,
            " degrees, outside 0 to 360");
    }
    shot.compass = compass.value;
    // The record takes the back bearing only when the settings use backsights; the row entry made
    // below carries it either way, for checkSummary to compare.
    if (instruments_.backsightInUse != 0) {
      recordReply(shot.originalInput, kBackcompassItem, r.field(Column::kBack));
    }
    const std::string_view tapeText = r.field(Column::kTape);
    recordReply(shot.originalInput, kTapeItem, tapeText);
    ReadingDiagnostics tapeSaid;
    const ShotReading tape = tapeReading(tapeText, instruments_, tapeSaid);
    judge(r, Column::kTape, ReadingKind::kTape, tape, tapeSaid, " feet, less than 0");
    shot.tape = tape.value;
    // Without a clinometer in the settings the field is not parsed, and `shot.clino` keeps its
    // default.
    if (clinometerInUse(instruments_)) {
      const std::string_view clinoText = r.field(Column::kClino);
      recordReply(shot.originalInput, kInclinometerItem, clinoText);
      ReadingDiagnostics clinoSaid;
      const ShotReading clino = clinoReading(clinoText, instruments_, clinoSaid);
      judge(r, Column::kClino, ReadingKind::kClino, clino, clinoSaid,
            " degrees, outside -90 to 90");
      shot.clino = clino.value;
    }
    if (instruments_.offsetsInUse != 0) {
      recordReply(shot.originalInput, kOffsetItem, r.field(Column::kOffset));
    }
    shot.remark = r.field(Column::kRemark);
    if (!r.faults.empty()) return standIn(line, r, name);

    if (!room(line)) return false;
    // The parsers' one word on a reading they take: several compass readings.
    if (compassSaid.severalReadings) {
      note(line, r.named(Column::kFore) + ": only the reading before the \";\" is taken");
    }
    // Must come before the append: afterwards the name would be found even with no earlier
    // station, and each new shot would seem to repeat itself.
    const int earlier = book.stations.find(name);
    book.stations.append(shot);
    const int row = book.stations.count() - 1;
    // The reduction works on a row of the table, hence after the append. `from` has a value here,
    // since fromStation records a fault whenever it gives none.
    reduceShotFrom(book.stations, instruments_, row, from);
    book.rows.push_back({line, RowKind::kShot, row, std::string(r.field(Column::kBack)),
                         earlier >= 0 ? std::optional<int>(earlier) : std::nullopt});
    lastStation_ = name;
    return true;
  }

  const BookColumns& columns_;
  const ImportSettings& settings_;
  const InstrumentSettings& instruments_;
  std::string lastStation_;
};

}  // namespace

ImportedBook importBook(const CsvBook& book, const BookColumns& columns,
                        const ImportSettings& settings) {
  BookImporter importer(columns, settings);
  // Row 0 is the header, already read into `columns`. The import stops at the first row the table
  // has no room for, and keeps what was entered before it.
  for (size_t i = 1; i < book.rows.size(); ++i) {
    if (!importer.enter(book.rows[i])) break;
  }
  // `book` is a member and not a local, so without the move it would be copied.
  return std::move(importer.book);
}

}  // namespace travero
