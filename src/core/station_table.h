// SPDX-License-Identifier: GPL-2.0-or-later
// The station table: rows 0 .. capacity, one per station in entry order.
// Rows 0 .. count-1 are in use; rows beyond may hold leftovers that no
// lookup, listing, file or plot ever sees.
//
// Names are kept in an index (name -> lowest row in use) so that a lookup
// costs no linear search; every change goes through the table so that the
// index stays true. The bytes the texts of all rows hold are kept as a
// running figure that every change brings up to date, so the free-space
// line costs no walk over the rows. A row is built only when it is first
// written: a large table costs its memory at start-up and nothing more.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_index.h"
#include "core/station_record.h"

namespace travero {

// The highest row a table may have: stationCount must stay a 16-bit count.
inline constexpr int kMaxCapacity = 32766;

class StationTable {
 public:
  // Rows 0 .. capacity; capacity must be at least 0.
  explicit StationTable(int capacity = 100);
  StationTable(const StationTable& other);
  StationTable& operator=(const StationTable& other);
  StationTable(StationTable&&) noexcept = default;
  StationTable& operator=(StationTable&&) noexcept = default;

  int capacity() const { return capacity_; }
  int count() const { return count_; }
  int rowCount() const { return capacity_ + 1; }
  // True when every row is in use: nothing more may be appended or inserted.
  bool full() const { return count_ > capacity_; }

  // Any row 0 .. capacity, in use or not.
  const StationRecord& row(int index) const {
    return static_cast<size_t>(index) < rows_.size() ? rows_[static_cast<size_t>(index)]
                                                     : blankRow();
  }
  // Changes a row through `change`; the name index and the text figure
  // follow.
  template <typename Change>
  void update(int index, Change change) {
    StationRecord& r = rowToChange(index);
    std::string before = r.name;
    const size_t bytesBefore = rowTextBytes(r);
    try {
      change(r);
    } catch (...) {
      textBytes_ = textBytes_ - bytesBefore + rowTextBytes(r);
      throw;
    }
    textBytes_ = textBytes_ - bytesBefore + rowTextBytes(r);
    if (index < count_ && r.name != before) renamed(index, before);
  }
  // Puts a whole record into a row.
  void setRow(int index, StationRecord record);
  // The numbers a reduction sets; no text changes.
  void setDeltas(int index, float deltaNorth, float deltaEast) {
    StationRecord& r = rowToChange(index);
    r.deltaNorth = deltaNorth;
    r.deltaEast = deltaEast;
  }
  void setCoordinates(int index, float north, float east) {
    StationRecord& r = rowToChange(index);
    r.north = north;
    r.east = east;
  }

  // Takes row `count` into use (it was filled beforehand). Needs !full().
  void commitNext();
  // Appends a record as the next row in use. Needs !full().
  void append(StationRecord record);
  // Shifts rows index .. count-1 up by one and puts `record` at index,
  // which comes into use. Needs !full().
  void insert(int index, StationRecord record);
  // Removes row index (in use), shifting the rows above it down.
  void erase(int index);
  // Empties the table: count 0; the rows keep their data.
  void clear();

  // The lowest row in use named exactly `name`, or -1.
  int find(std::string_view name) const { return index_.find(name, rows_); }

  // Bytes the texts of all rows hold, unused string capacity included (a
  // text costs its capacity when that is beyond the built-in one, else its
  // length). Kept up to date by every change.
  size_t textBytes() const { return textBytes_; }
  // The same figure counted afresh over every row.
  size_t recountTextBytes() const;
  // Releases text storage: the texts of rows past those in use, and unused
  // capacity of the rest.
  void compact();

  // Rows added in one go, as when a file is read: each record goes into the
  // next free row, and the rows come into use together at commit(), the
  // name index then brought up to date once, at its final size. A batch
  // destroyed uncommitted leaves the rows in use as they were and empties
  // the rows it filled.
  class Batch {
   public:
    explicit Batch(StationTable& table) : table_(table) {}
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Rows still free for the batch.
    int room() const { return table_.capacity_ + 1 - table_.count_ - added_; }
    int added() const { return added_; }
    // Needs room() > 0.
    void add(StationRecord&& record);
    // The same for a record filled where it lies: start() hands out a new
    // record (needs room() > 0), which finish() adds or drop() forgets. A
    // row never written is the record itself, so nothing is moved.
    StationRecord& start();
    void finish();
    void drop();
    // May throw std::bad_alloc, and then nothing has changed.
    void commit();

   private:
    StationTable& table_;
    int added_ = 0;
    bool committed_ = false;
    enum class Started { kNone, kInRow, kAside } started_ = Started::kNone;
    std::optional<StationRecord> aside_;  // a record started for a row that was written before
  };

 private:
  static const StationRecord& blankRow();
  static size_t rowTextBytes(const StationRecord& r);
  size_t textBytesOf(int first, int last) const;
  // Row `index`, built (with the rows before it) if it was never written.
  StationRecord& rowToChange(int index) {
    const auto at = static_cast<size_t>(index);
    return at < rows_.size() ? rows_[at] : buildRows(index);
  }
  StationRecord& buildRows(int index);
  // Moves a whole record into row `index`; the text figure follows.
  void placeRow(int index, StationRecord&& record);
  void renamed(int index, const std::string& before);
  void rebuildIndex();

  int capacity_;
  int count_ = 0;
  StationRows rows_;  // room for every row; built as written
  NameIndex index_;
  size_t textBytes_ = 0;
};

}  // namespace travero
