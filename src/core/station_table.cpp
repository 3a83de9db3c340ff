#include "core/station_table.h"

#include <utility>

namespace travero {

StationTable::StationTable(int capacity)
    : capacity_(capacity), rows_(static_cast<size_t>(capacity) + 1) {}

void StationTable::setRow(int index, StationRecord record) {
  update(index, [&](StationRecord& r) { r = std::move(record); });
}

void StationTable::commitNext() {
  const std::string& name = rows_[static_cast<size_t>(count_)].name;
  lowestRow_.try_emplace(name, count_);
  ++count_;
}

void StationTable::append(StationRecord record) {
  rows_[static_cast<size_t>(count_)] = std::move(record);
  commitNext();
}

void StationTable::insert(int index, StationRecord record) {
  for (int i = count_; i > index; --i) {
    rows_[static_cast<size_t>(i)] = std::move(rows_[static_cast<size_t>(i) - 1]);
  }
  rows_[static_cast<size_t>(index)] = std::move(record);
  ++count_;
  rebuildIndex();
}

void StationTable::erase(int index) {
  for (int i = index; i < count_ - 1; ++i) {
    rows_[static_cast<size_t>(i)] = std::move(rows_[static_cast<size_t>(i) + 1]);
  }
  --count_;
  rebuildIndex();
}

void StationTable::clear() {
  count_ = 0;
  lowestRow_.clear();
}

int StationTable::find(const std::string& name) const {
  auto found = lowestRow_.find(name);
  return found == lowestRow_.end() ? -1 : found->second;
}

void StationTable::renamed(int index, const std::string& before) {
  auto old = lowestRow_.find(before);
  if (old != lowestRow_.end() && old->second == index) {
    lowestRow_.erase(old);
    for (int i = index + 1; i < count_; ++i) {
      if (rows_[static_cast<size_t>(i)].name == before) {
        lowestRow_.emplace(before, i);
        break;
      }
    }
  }
  const std::string& now = rows_[static_cast<size_t>(index)].name;
  auto current = lowestRow_.find(now);
  if (current == lowestRow_.end()) {
    lowestRow_.emplace(now, index);
  } else if (current->second > index) {
    current->second = index;
  }
}

void StationTable::rebuildIndex() {
  lowestRow_.clear();
  for (int i = 0; i < count_; ++i) lowestRow_.try_emplace(rows_[static_cast<size_t>(i)].name, i);
}

namespace {

// A text costs its length, or the storage reserved for it when that is more.
size_t textCost(const std::string& s) {
  return s.capacity() > std::string().capacity() ? s.capacity() : s.size();
}

size_t rowBytes(const StationRecord& r) {
  return textCost(r.name) + textCost(r.fromName) + textCost(r.originalInput) + textCost(r.remark);
}

void shrink(std::string& s) {
  s.shrink_to_fit();
}

}  // namespace

size_t StationTable::textBytes() const {
  size_t total = 0;
  for (const StationRecord& r : rows_) total += rowBytes(r);
  return total;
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
    shrink(r.name);
    shrink(r.fromName);
    shrink(r.originalInput);
    shrink(r.remark);
  }
}

}  // namespace travero
