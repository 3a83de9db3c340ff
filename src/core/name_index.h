// SPDX-License-Identifier: GPL-2.0-or-later
// The station table's name index: each name borne by a row in use -> the
// lowest such row, so that a lookup costs no search along the table. The
// index holds row numbers only (an open-addressing table of hashes and rows);
// the names stay where the table keeps them, which every call is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/station_record.h"
#include "core/text_store.h"

namespace travero {

// Where the index reads the names: a table's rows and the store of their
// texts, or records of their own (as the exporter holds a file's).
class RowNames {
 public:
  RowNames(const StoredRows& rows, const TextStore& texts) : rows_(&rows), texts_(&texts) {}
  RowNames(const StationRows& records) : records_(&records) {}  // NOLINT: records are names too

  std::string_view operator[](int row) const {
    const auto at = static_cast<size_t>(row);
    return records_ != nullptr ? std::string_view((*records_)[at].name)
                               : texts_->text((*rows_)[at].name);
  }

 private:
  const StoredRows* rows_ = nullptr;
  const TextStore* texts_ = nullptr;
  const StationRows* records_ = nullptr;
};

class NameIndex {
 public:
  // Forgets every name; the room stays.
  void clear();
  // Room for `names` names in all, so that adding them allocates nothing.
  // May throw std::bad_alloc, and then nothing has changed.
  void reserve(size_t names);
  size_t size() const { return size_; }

  // The row the index gives for `name`, or -1.
  int find(std::string_view name, const RowNames& names) const;
  // Fetches the slot where find(name) starts toward the cache, without
  // waiting for it: for a lookup a little later.
  void prefetch(std::string_view name) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[home(hashOf(name))]);
  }
  // Takes the name of row `row` in, unless a lower row already bears it (a
  // higher one gives way). Grows when it must (std::bad_alloc: no change).
  void add(int row, const RowNames& names);
  // add() of rows `first` .. `last` - 1 in turn, for a batch of new rows:
  // the names' hashes are taken in runs and the slots they go to fetched
  // ahead, as a large index lies far outside the cache and each name's slot
  // is another. May throw std::bad_alloc, and then nothing has changed.
  void addRows(int first, int last, const RowNames& names);
  // Forgets `name` if the index gives `row` for it. Row `row` may already
  // bear another name: only the name's hash and the row are compared.
  void removeIfAt(std::string_view name, int row);

 private:
  struct Slot {
    uint32_t hash = 0;
    int32_t row = -1;  // -1: empty
  };
  static uint32_t hashOf(std::string_view name);
  size_t home(uint32_t hash) const { return hash & (slots_.size() - 1); }
  // Slot count for `names` names at most half full: a power of two.
  static size_t slotsFor(size_t names);
  void rehash(size_t slotCount);
  // add() of a name whose hash is known; there is room for it.
  void insert(int row, uint32_t hash, const RowNames& names);
  void erase(size_t at);

  std::vector<Slot> slots_;
  size_t size_ = 0;
};

}  // namespace travero
