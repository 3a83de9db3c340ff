// SPDX-License-Identifier: GPL-2.0-or-later
// The station table's texts in one store: a growing run of bytes that texts
// are appended to and never changed in, each known by its place. A text
// that an edit replaces, or that a row no longer in use bore, leaves its
// bytes behind, dead, until compaction copies the live texts into a fresh
// store: the free-space figure counts every byte the store holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "platform/large_pages.h"

namespace travero {

// Where a text lies in a store: its first byte and its length. The empty
// text is {0, 0} in every store.
struct TextRef {
  uint32_t at = 0;
  uint32_t size = 0;
};

// Gives a block of allocateLarge back, knowing its size.
struct LargeBlockRelease {
  size_t size = 0;
  void operator()(char* block) const noexcept { releaseLarge(block, size); }
};

class TextStore {
 public:
  // The most bytes a store holds: places are 32-bit.
  static constexpr size_t kMaxBytes = UINT32_MAX;

  // A store that takes room for `planned` bytes when its first text comes
  // (none before: a store never used costs nothing), and doubles past that.
  explicit TextStore(size_t planned = 0) : planned_(planned) {}
  TextStore(const TextStore& other);
  TextStore& operator=(const TextStore& other);
  TextStore(TextStore&& other) noexcept;
  TextStore& operator=(TextStore&& other) noexcept;

  // Appends `text` (which must not lie in this store) and returns its
  // place. Throws std::bad_alloc when there is no memory for it, or no
  // place below kMaxBytes, and then nothing has changed.
  TextRef add(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > capacity() - size_) makeRoom(text.size());
    const TextRef ref{static_cast<uint32_t>(size_), static_cast<uint32_t>(text.size())};
    std::memcpy(bytes_.get() + size_, text.data(), text.size());
    size_ += text.size();
    return ref;
  }
  // The text at `ref`, valid until the next add() or reserve() (which may
  // move the bytes), or until the store is dropped.
  std::string_view text(TextRef ref) const { return {bytes_.get() + ref.at, ref.size}; }

  // Every byte held, dead or live.
  size_t size() const { return size_; }
  // Room for `bytes` bytes in all, so that adding up to that allocates
  // nothing. May throw std::bad_alloc, and then nothing has changed.
  void reserve(size_t bytes);
  // Forgets the texts added since size() was `size`: places given out
  // after that are no longer texts of this store.
  void truncate(size_t size);

 private:
  using Bytes = std::unique_ptr<char[], LargeBlockRelease>;

  size_t capacity() const { return bytes_.get_deleter().size; }
  // The bytes held moved to a block of `bytes` bytes (no fewer than held).
  // May throw std::bad_alloc, and then nothing has changed.
  void moveTo(size_t bytes);
  // Room for `more` bytes past those held.
  void makeRoom(size_t more);

  size_t planned_;
  // A megabyte or more in a large table (large_pages.h): written only as
  // far as texts are added.
  Bytes bytes_;
  size_t size_ = 0;
};

}  // namespace travero
