// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/station_table.h"

#include <utility>

namespace travero {

StationTable::StationTable(int capacity) : capacity_(capacity) {
  rows_.reserve(static_cast<size_t>(capacity) + 1);
}

StationTable::StationTable(const StationTable& other)
    : capacity_(other.capacity_), count_(other.count_), index_(other.index_) {
  rows_.reserve(static_cast<size_t>(capacity_) + 1);
  rows_ = other.rows_;
  textBytes_ = recountTextBytes();  // copied texts hold only their length
}

StationTable& StationTable::operator=(const StationTable& other) {
  if (this != &other) *this = StationTable(other);
  return *this;
}

const StationRecord& StationTable::blankRow() {
  static const StationRecord blank;  // never changed: what an unwritten row holds
  return blank;
}

StationRecord& StationTable::buildRows(int index) {
  // Within the room reserved at construction: no allocation, no move.
  while (rows_.size() <= static_cast<size_t>(index)) rows_.emplace_back();
  return rows_[static_cast<size_t>(index)];
}

void StationTable::placeRow(int index, StationRecord&& record) {
  if (static_cast<size_t>(index) == rows_.size()) {
    rows_.push_back(std::move(record));  // a row never written: built from the record
    textBytes_ += rowTextBytes(rows_.back());
    return;
  }
  StationRecord& r = rowToChange(index);
  const size_t before = rowTextBytes(r);
  r = std::move(record);
  textBytes_ = textBytes_ - before + rowTextBytes(r);
}

void StationTable::setRow(int index, StationRecord record) {
  update(index, [&](StationRecord& r) { r = std::move(record); });
}

void StationTable::commitNext() {
  rowToChange(count_);
  index_.add(count_, rows_);
  ++count_;
}

void StationTable::append(StationRecord record) {
  placeRow(count_, std::move(record));
  index_.add(count_, rows_);  // should it fail, the row is a leftover and the figure true
  ++count_;
}

void StationTable::insert(int index, StationRecord record) {
  index_.reserve(static_cast<size_t>(count_) + 1);  // the rebuild below then cannot fail
  rowToChange(count_);
  const size_t before = textBytesOf(index, count_);
  for (int i = count_; i > index; --i) {
    rows_[static_cast<size_t>(i)] = std::move(rows_[static_cast<size_t>(i) - 1]);
  }
  rows_[static_cast<size_t>(index)] = std::move(record);
  textBytes_ = textBytes_ - before + textBytesOf(index, count_);
  ++count_;
  rebuildIndex();
}

void StationTable::erase(int index) {
  const size_t before = textBytesOf(index, count_ - 1);
  for (int i = index; i < count_ - 1; ++i) {
    rows_[static_cast<size_t>(i)] = std::move(rows_[static_cast<size_t>(i) + 1]);
  }
  textBytes_ = textBytes_ - before + textBytesOf(index, count_ - 1);
  --count_;
  rebuildIndex();
}

void StationTable::clear() {
  count_ = 0;
  index_.clear();
}

void StationTable::renamed(int index, const std::string& before) {
  // Row `index` bore `before`; when no other row is found for it, the index
  // entry pointed here (the row no longer bears the name, so the entry is
  // found by hash and row), and the next row of that name takes it over.
  if (index_.find(before, rows_) < 0) {
    index_.removeIfAt(before, index);
    for (int i = index + 1; i < count_; ++i) {
      if (rows_[static_cast<size_t>(i)].name == before) {
        index_.add(i, rows_);
        break;
      }
    }
  }
  index_.add(index, rows_);
}

void StationTable::rebuildIndex() {
  index_.clear();
  for (int i = 0; i < count_; ++i) index_.add(i, rows_);
}

// A text costs its length, or the storage reserved for it when that is more.
size_t StationTable::rowTextBytes(const StationRecord& r) {
  auto cost = [](const std::string& s) {
    return s.capacity() > std::string().capacity() ? s.capacity() : s.size();
  };
  return cost(r.name) + cost(r.fromName) + cost(r.originalInput) + cost(r.remark);
}

size_t StationTable::textBytesOf(int first, int last) const {
  size_t total = 0;
  for (int i = first; i <= last; ++i) total += rowTextBytes(rows_[static_cast<size_t>(i)]);
  return total;
}

size_t StationTable::recountTextBytes() const {
  size_t total = 0;
  for (const StationRecord& r : rows_) total += rowTextBytes(r);
  return total;  // rows never written hold empty texts, which cost nothing
}

void StationTable::compact() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    StationRecord& r = rows_[i];
    if (static_cast<int>(i) >= count_) {
      r.name = std::string();
      r.fromName = std::string();
      r.originalInput = std::string();
      r.remark = std::string();
    }
    r.name.shrink_to_fit();
    r.fromName.shrink_to_fit();
    r.originalInput.shrink_to_fit();
    r.remark.shrink_to_fit();
  }
  textBytes_ = recountTextBytes();
}

StationTable::Batch::~Batch() {
  drop();
  if (committed_) return;
  for (int i = 0; i < added_; ++i) {
    StationRecord& r = table_.rows_[static_cast<size_t>(table_.count_) + static_cast<size_t>(i)];
    const size_t before = rowTextBytes(r);
    { StationRecord released = std::move(r); }  // its texts' storage goes with it
    r = StationRecord{};
    table_.textBytes_ = table_.textBytes_ - before + rowTextBytes(r);
  }
}

void StationTable::Batch::add(StationRecord&& record) {
  table_.placeRow(table_.count_ + added_, std::move(record));
  ++added_;
}

StationRecord& StationTable::Batch::start() {
  drop();
  if (static_cast<size_t>(table_.count_) + static_cast<size_t>(added_) == table_.rows_.size()) {
    // Within the room reserved at construction: no allocation, no move.
    started_ = Started::kInRow;
    return table_.rows_.emplace_back();
  }
  // A row written before keeps its storage as add() leaves it.
  started_ = Started::kAside;
  return aside_.emplace();
}

void StationTable::Batch::finish() {
  if (started_ == Started::kInRow) {
    table_.textBytes_ += rowTextBytes(table_.rows_.back());
    ++added_;
  } else if (started_ == Started::kAside) {
    add(std::move(*aside_));
  }
  started_ = Started::kNone;
  aside_.reset();
}

void StationTable::Batch::drop() {
  if (started_ == Started::kInRow) table_.rows_.pop_back();  // as if never written
  started_ = Started::kNone;
  aside_.reset();
}

void StationTable::Batch::commit() {
  if (committed_) return;
  table_.index_.addRows(table_.count_, table_.count_ + added_, table_.rows_);
  table_.count_ += added_;
  committed_ = true;
  added_ = 0;
}

}  // namespace travero
