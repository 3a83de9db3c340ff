// SPDX-License-Identifier: GPL-2.0-or-later
// The station table: rows 0 .. capacity, one per station in entry order.
// Rows 0 .. count-1 are in use; rows beyond may hold leftovers that no
// lookup, listing, file or plot ever sees.
//
// The texts of every row live in one text store (text_store.h), appended
// and never changed in place: a text an edit replaces, and the texts of
// rows that leave use (by erase, clear or a batch never committed), stay
// there as dead bytes until compact() copies the live texts into a fresh
// store. textBytes() is the store's size, dead bytes included, which is
// what the free-space line shows.
//
// Names are kept in an index (name -> lowest row in use) so that a lookup
// costs no linear search; every change goes through the table so that the
// index stays true. A row is built only when it is first written: a large
// table costs its memory at start-up and nothing more.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/name_index.h"
#include "core/station_record.h"
#include "core/text_store.h"

namespace travero {

// The highest row a table may have: stationCount must stay a 16-bit count.
inline constexpr int kMaxCapacity = 32766;

// The text storage the program allows itself for a table with rows 0 ..
// capacity: the free-space figure's budget, and the room its store takes
// with its first text.
size_t textBudgetFor(int capacity);

class StationTable {
 public:
  // Rows 0 .. capacity; capacity must be at least 0. Room is reserved for
  // every row, and taken for textBudgetFor(capacity) bytes of texts with
  // the first text: memory that costs only as it is written.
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

  // Any row 0 .. capacity, in use or not. Its texts are views of the store,
  // valid until the table's texts next change (station_record.h).
  StationRow row(int index) const {
    return static_cast<size_t>(index) < rows_.size() ? shown(rows_[static_cast<size_t>(index)])
                                                     : StationRow{};
  }
  // Changes a row through `change`, which is given a copy of it as a
  // record: the texts it changes are stored anew, the name index follows.
  // Should `change` or the store throw, the row is as it was.
  template <typename Change>
  void update(int index, Change change) {
    StationRecord r = recordOf(row(index));
    change(r);
    setRow(index, r);
  }
  // Puts a whole record into a row; texts equal to the row's keep their
  // bytes. May throw std::bad_alloc, and then nothing has changed.
  void setRow(int index, const StationRecord& record);
  // The numbers a reduction sets; no text changes.
  void setDeltas(int index, float deltaNorth, float deltaEast) {
    StoredRow& r = rowToChange(index);
    r.deltaNorth = deltaNorth;
    r.deltaEast = deltaEast;
  }
  void setCoordinates(int index, float north, float east) {
    StoredRow& r = rowToChange(index);
    r.north = north;
    r.east = east;
  }

  // Takes row `count` into use (it was filled beforehand). Needs !full().
  void commitNext();
  // Appends a record as the next row in use. Needs !full().
  void append(const StationRecord& record);
  // Shifts rows index .. count-1 up by one and puts `record` at index,
  // which comes into use. Needs !full().
  void insert(int index, const StationRecord& record);
  // Removes row index (in use), shifting the rows above it down.
  void erase(int index);
  // Empties the table: count 0; the rows keep their data.
  void clear();

  // The lowest row in use named exactly `name`, or -1.
  int find(std::string_view name) const { return index_.find(name, names()); }
  // Starts fetching what find(name) reads first, for a lookup a little
  // later: a run of lookups (a recalculation) then waits for no memory, as
  // a large table's name index lies outside the cache.
  void prefetchFind(std::string_view name) const { index_.prefetch(name); }

  // Bytes the text store holds, the dead ones included.
  size_t textBytes() const { return texts_.size(); }
  // Bytes the texts of the rows in use hold: what compact() leaves.
  size_t liveTextBytes() const;
  // Copies the texts of the rows in use into a fresh store, releasing the
  // dead ones; rows past those in use keep their numbers, their texts
  // become empty. May throw std::bad_alloc, and then nothing has changed.
  void compact();

  // Rows added in one go, as when a file is read: each record goes into the
  // next free row, and the rows come into use together at commit(), the
  // name index then brought up to date once, at its final size. A batch
  // destroyed uncommitted leaves the table as it was, its store included,
  // and empties the rows it filled. Nothing else changes the table while a
  // batch is open.
  class Batch {
   public:
    explicit Batch(StationTable& table) : table_(table), textsBefore_(table.texts_.size()) {}
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Rows still free for the batch.
    int room() const { return table_.capacity_ + 1 - table_.count_ - added_; }
    int added() const { return added_; }
    // Adds a row whose texts lie anywhere but in this table's store (a
    // reader's buffer, a record): they are copied in. Needs room() > 0.
    // May throw std::bad_alloc, and then nothing is added.
    void add(const StationRow& row);
    // May throw std::bad_alloc, and then nothing has changed.
    void commit();

   private:
    StationTable& table_;
    size_t textsBefore_;
    int added_ = 0;
    bool committed_ = false;
  };

 private:
  StationRow shown(const StoredRow& r) const {
    return {texts_.text(r.name),
            texts_.text(r.fromName),
            r.compass,
            r.tape,
            r.clino,
            texts_.text(r.originalInput),
            r.deltaNorth,
            r.deltaEast,
            r.north,
            r.east,
            texts_.text(r.remark)};
  }
  RowNames names() const { return {rows_, texts_}; }
  // Row `index`, built (with the rows before it) if it was never written.
  StoredRow& rowToChange(int index) {
    const auto at = static_cast<size_t>(index);
    return at < rows_.size() ? rows_[at] : buildRows(index);
  }
  StoredRow& buildRows(int index);
  // `row` as a row of this table, its texts (none of them in the store)
  // added to the store; texts equal to those of `old` keep their places.
  // May throw std::bad_alloc, and then nothing has changed.
  StoredRow stored(const StationRow& row, const StoredRow& old = {});
  // The same, written field by field into `into` (not `old`), which holds
  // part of it when it throws.
  void store(const StationRow& row, const StoredRow& old, StoredRow& into);
  // Row `index`, in use, bore the name at `before` (still in the store:
  // dead bytes stay until compaction) and now bears another.
  void renamed(int index, TextRef before);
  void rebuildIndex();

  int capacity_;
  int count_ = 0;
  StoredRows rows_;  // room for every row; built as written
  TextStore texts_;
  NameIndex index_;
};

}  // namespace travero
