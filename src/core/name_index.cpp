// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/name_index.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace travero {

namespace {

uint64_t eightBytesAt(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

uint64_t halfWord(const char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

uint64_t mix(uint64_t h) {
  h ^= h >> 32;
  h *= 0xd6e8feb86659fd93ull;
  h ^= h >> 32;
  return h;
}

}  // namespace

// Station names are short: eight bytes at a time, multiplied and mixed,
// which costs a fraction of a general-purpose string hash.
uint32_t NameIndex::hashOf(std::string_view name) {
  constexpr uint64_t kMul = 0x9e3779b97f4a7c15ull;
  const char* p = name.data();
  size_t n = name.size();
  uint64_t h = n * kMul;
  if (n >= 8) {
    for (; n > 8; n -= 8, p += 8) h = (h ^ eightBytesAt(p)) * kMul;
    h = (h ^ eightBytesAt(p + n - 8)) * kMul;  // the last eight bytes, overlapping if need be
  } else if (n >= 4) {
    h = (h ^ (halfWord(p) << 32 | halfWord(p + n - 4))) * kMul;  // overlapping halves
  } else if (n > 0) {
    uint64_t bytes = static_cast<unsigned char>(p[0]) << 16 |
                     static_cast<unsigned char>(p[n / 2]) << 8 |
                     static_cast<unsigned char>(p[n - 1]);
    h = (h ^ bytes) * kMul;
  }
  return static_cast<uint32_t>(mix(h));
}

size_t NameIndex::slotsFor(size_t names) {
  size_t count = 16;
  while (count < 2 * names) count *= 2;
  return count;
}

void NameIndex::clear() {
  for (Slot& slot : slots_) slot = Slot{};
  size_ = 0;
}

void NameIndex::reserve(size_t names) {
  if (slotsFor(names) > slots_.size()) rehash(slotsFor(names));
}

void NameIndex::rehash(size_t slotCount) {
  std::vector<Slot> old(slotCount);  // the only allocation: may throw before any change
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.row < 0) continue;
    size_t at = home(slot.hash);
    while (slots_[at].row >= 0) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = slot;
  }
}

int NameIndex::find(std::string_view name, const RowNames& names) const {
  if (size_ == 0) return -1;
  uint32_t hash = hashOf(name);
  for (size_t at = home(hash);; at = (at + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[at];
    if (slot.row < 0) return -1;
    if (slot.hash == hash && names[slot.row] == name) return slot.row;
  }
}

void NameIndex::add(int row, const RowNames& names) {
  if (slots_.empty() || 2 * (size_ + 1) > slots_.size()) rehash(slotsFor(size_ + 1));
  insert(row, hashOf(names[row]), names);
}

void NameIndex::addRows(int first, int last, const RowNames& names) {
  if (first >= last) return;
  reserve(size_ + static_cast<size_t>(last - first));
  constexpr int kRun = 32;
  uint32_t hashes[kRun];
  for (int start = first; start < last; start += kRun) {
    const int count = std::min(kRun, last - start);
    for (int i = 0; i < count; ++i) {
      hashes[i] = hashOf(names[start + i]);
      __builtin_prefetch(&slots_[home(hashes[i])]);
    }
    for (int i = 0; i < count; ++i) insert(start + i, hashes[i], names);
  }
}

void NameIndex::insert(int row, uint32_t hash, const RowNames& names) {
  const std::string_view name = names[row];
  size_t at = home(hash);
  for (;; at = (at + 1) & (slots_.size() - 1)) {
    Slot& slot = slots_[at];
    if (slot.row < 0) break;
    if (slot.hash == hash && names[slot.row] == name) {
      if (row < slot.row) slot.row = row;
      return;
    }
  }
  slots_[at] = Slot{hash, row};
  ++size_;
}

void NameIndex::removeIfAt(std::string_view name, int row) {
  if (size_ == 0) return;
  uint32_t hash = hashOf(name);
  for (size_t at = home(hash);; at = (at + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[at];
    if (slot.row < 0) return;
    if (slot.hash == hash && slot.row == row) {
      erase(at);
      return;
    }
  }
}

// Linear probing's deletion: the entries after the gap that could not sit
// where they belong move back into it, so that no lookup stops short.
void NameIndex::erase(size_t at) {
  const size_t mask = slots_.size() - 1;
  size_t gap = at;
  for (size_t next = (gap + 1) & mask; slots_[next].row >= 0; next = (next + 1) & mask) {
    size_t want = home(slots_[next].hash);
    // The entry may fill the gap unless its home lies cyclically in (gap, next].
    bool homeBetween = gap <= next ? (want > gap && want <= next) : (want > gap || want <= next);
    if (!homeBetween) {
      slots_[gap] = slots_[next];
      gap = next;
    }
  }
  slots_[gap] = Slot{};
  --size_;
}

}  // namespace travero
