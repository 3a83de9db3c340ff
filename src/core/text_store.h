// SPDX-License-Identifier: GPL-2.0-or-later
// The station table's texts in one store: a growing run of bytes that texts
// are appended to and never changed in, each known by its place. A text
// that an edit replaces, or that a row no longer in use bore, leaves its
// bytes behind, dead, until compaction copies the live texts into a fresh
// store: the free-space figure counts every byte the store holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "platform/large_pages.h"

namespace travero {

// Where a text lies in a store: its first byte and its length. The empty
// text is {0, 0} in every store.
struct TextRef {
  uint32_t at = 0;
  uint32_t size = 0;
};

class TextStore {
 public:
  // The most bytes a store holds: places are 32-bit.
  static constexpr size_t kMaxBytes = UINT32_MAX;

  // A store that takes room for `planned` bytes when its first text comes
  // (none before: a store never used costs nothing), and doubles past that.
  explicit TextStore(size_t planned = 0) : planned_(planned) {}

  // Appends `text` and returns its place. Throws std::bad_alloc when there
  // is no memory for it, or no place below kMaxBytes, and then nothing has
  // changed.
  TextRef add(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > kMaxBytes - bytes_.size()) throw std::bad_alloc();
    if (text.size() > bytes_.capacity() - bytes_.size()) makeRoom(text.size());
    const TextRef ref{static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(text.size())};
    bytes_.append(text);
    return ref;
  }
  // The text at `ref`, valid until the next add() or reserve() (which may
  // move the bytes), or until the store is dropped.
  std::string_view text(TextRef ref) const { return {bytes_.data() + ref.at, ref.size}; }

  // Every byte held, dead or live.
  size_t size() const { return bytes_.size(); }
  // Room for `bytes` bytes in all, so that adding up to that allocates
  // nothing. May throw std::bad_alloc, and then nothing has changed.
  void reserve(size_t bytes);
  // Forgets the texts added since size() was `size`: places given out
  // after that are no longer texts of this store.
  void truncate(size_t size);

 private:
  // Room for `more` bytes past those held.
  void makeRoom(size_t more);

  size_t planned_;
  // A string for its append, a copy into room it has; a megabyte or more
  // in a large table.
  std::basic_string<char, std::char_traits<char>, LargePageAllocator<char>> bytes_;
};

}  // namespace travero
