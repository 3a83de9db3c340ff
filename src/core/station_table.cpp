// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/station_table.h"

#include <utility>

namespace travero {

// Room for a few lines of text per station over a fixed base: about what the
// program's own memory left for texts beside the table.
size_t textBudgetFor(int capacity) {
  return 24000 + static_cast<size_t>(capacity + 1) * 44;
}

StationTable::StationTable(int capacity) : capacity_(capacity), texts_(textBudgetFor(capacity)) {
  rows_.reserve(static_cast<size_t>(capacity) + 1);
}

StationTable::StationTable(const StationTable& other)
    : capacity_(other.capacity_), count_(other.count_), texts_(other.texts_), index_(other.index_) {
  rows_.reserve(static_cast<size_t>(capacity_) + 1);  // the room a copy would not keep
  rows_ = other.rows_;
}

StationTable& StationTable::operator=(const StationTable& other) {
  if (this != &other) *this = StationTable(other);
  return *this;
}

StoredRow& StationTable::buildRows(int index) {
  // Within the room reserved at construction: no allocation, no move.
  while (rows_.size() <= static_cast<size_t>(index)) rows_.emplace_back();
  return rows_[static_cast<size_t>(index)];
}

void StationTable::store(const StationRow& record, const StoredRow& old, StoredRow& into) {
  const size_t before = texts_.size();
  auto place = [&](std::string_view text, TextRef was) {
    return texts_.text(was) == text ? was : texts_.add(text);
  };
  try {
    into.name = place(record.name, old.name);
    into.fromName = place(record.fromName, old.fromName);
    into.originalInput = place(record.originalInput, old.originalInput);
    into.remark = place(record.remark, old.remark);
  } catch (...) {
    texts_.truncate(before);
    throw;
  }
  into.compass = record.compass;
  into.tape = record.tape;
  into.clino = record.clino;
  into.deltaNorth = record.deltaNorth;
  into.deltaEast = record.deltaEast;
  into.north = record.north;
  into.east = record.east;
}

StoredRow StationTable::stored(const StationRow& record, const StoredRow& old) {
  StoredRow r;
  store(record, old, r);
  return r;
}

void StationTable::setRow(int index, const StationRecord& record) {
  StoredRow& target = rowToChange(index);
  const StoredRow changed = stored(rowOf(record), target);
  const TextRef before = target.name;
  target = changed;
  const bool sameName = changed.name.at == before.at && changed.name.size == before.size;
  if (index < count_ && !sameName) renamed(index, before);
}

void StationTable::commitNext() {
  rowToChange(count_);
  index_.add(count_, names());
  ++count_;
}

void StationTable::append(const StationRecord& record) {
  const StoredRow r = stored(rowOf(record));  // the row's leftover texts are dead already
  rowToChange(count_) = r;
  index_.add(count_, names());  // should it fail, the row is a leftover
  ++count_;
}

void StationTable::insert(int index, const StationRecord& record) {
  index_.reserve(static_cast<size_t>(count_) + 1);  // the rebuild below then cannot fail
  const StoredRow r = stored(rowOf(record));
  rowToChange(count_);
  for (int i = count_; i > index; --i) {
    rows_[static_cast<size_t>(i)] = rows_[static_cast<size_t>(i) - 1];
  }
  rows_[static_cast<size_t>(index)] = r;
  ++count_;
  rebuildIndex();
}

void StationTable::erase(int index) {
  for (int i = index; i < count_ - 1; ++i) {
    rows_[static_cast<size_t>(i)] = rows_[static_cast<size_t>(i) + 1];
  }
  --count_;
  rebuildIndex();
}

void StationTable::clear() {
  count_ = 0;
  index_.clear();
}

void StationTable::renamed(int index, TextRef before) {
  // Row `index` bore `before`; when no other row is found for it, the index
  // entry pointed here (the row no longer bears the name, so the entry is
  // found by hash and row), and the next row of that name takes it over.
  const std::string_view old = texts_.text(before);
  if (index_.find(old, names()) < 0) {
    index_.removeIfAt(old, index);
    for (int i = index + 1; i < count_; ++i) {
      if (texts_.text(rows_[static_cast<size_t>(i)].name) == old) {
        index_.add(i, names());
        break;
      }
    }
  }
  index_.add(index, names());
}

void StationTable::rebuildIndex() {
  index_.clear();
  for (int i = 0; i < count_; ++i) index_.add(i, names());
}

size_t StationTable::liveTextBytes() const {
  size_t total = 0;
  for (int i = 0; i < count_; ++i) {
    const StoredRow& r = rows_[static_cast<size_t>(i)];
    total += r.name.size + r.fromName.size + r.originalInput.size + r.remark.size;
  }
  return total;
}

void StationTable::compact() {
  TextStore fresh(textBudgetFor(capacity_));
  fresh.reserve(liveTextBytes());  // the one allocation: the adds below cannot fail
  for (size_t i = 0; i < rows_.size(); ++i) {
    StoredRow& r = rows_[i];
    if (static_cast<int>(i) < count_) {
      r.name = fresh.add(texts_.text(r.name));
      r.fromName = fresh.add(texts_.text(r.fromName));
      r.originalInput = fresh.add(texts_.text(r.originalInput));
      r.remark = fresh.add(texts_.text(r.remark));
    } else {
      r.name = r.fromName = r.originalInput = r.remark = TextRef{};
    }
  }
  texts_ = std::move(fresh);
}

StationTable::Batch::~Batch() {
  if (committed_) return;
  for (int i = 0; i < added_; ++i) {
    table_.rows_[static_cast<size_t>(table_.count_) + static_cast<size_t>(i)] = StoredRow{};
  }
  table_.texts_.truncate(textsBefore_);
}

void StationTable::Batch::add(const StationRow& row) {
  // Straight into its row, which is no row in use: a copy of the whole row
  // would read what was just written field by field, and wait for it.
  StoredRow& target = table_.rowToChange(table_.count_ + added_);
  try {
    table_.store(row, {}, target);
  } catch (...) {
    target = StoredRow{};
    throw;
  }
  ++added_;
}

void StationTable::Batch::commit() {
  if (committed_) return;
  table_.index_.addRows(table_.count_, table_.count_ + added_, table_.names());
  table_.count_ += added_;
  committed_ = true;
  added_ = 0;
}

}  // namespace travero
