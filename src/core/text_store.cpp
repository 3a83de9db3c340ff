// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/text_store.h"

#include <algorithm>
#include <new>
#include <utility>

namespace travero {

// Keeps the texts in one block that is replaced as it grows: moveTo fills a new block before the
// old one goes. A copy gets its own block, sized to the bytes held; a move hands the block over
// and leaves the source empty.
TextStore::TextStore(const TextStore& other) : planned_(other.planned_) {
  if (other.size_ > 0) moveTo(other.size_);
  if (other.size_ > 0) std::memcpy(bytes_.get(), other.bytes_.get(), other.size_);
  size_ = other.size_;
}

TextStore& TextStore::operator=(const TextStore& other) {
  // The copy is complete before this store changes, so a failed allocation leaves it as it was.
  if (this != &other) *this = TextStore(other);
  return *this;
}

// The deleter left in the source has size 0, so its capacity() drops to 0 along with its block.
TextStore::TextStore(TextStore&& other) noexcept
    : planned_(other.planned_),
      bytes_(std::exchange(other.bytes_, Bytes(nullptr, LargeBlockRelease{}))),
      size_(std::exchange(other.size_, 0)) {}

TextStore& TextStore::operator=(TextStore&& other) noexcept {
  planned_ = other.planned_;
  bytes_ = std::exchange(other.bytes_, Bytes(nullptr, LargeBlockRelease{}));
  size_ = std::exchange(other.size_, 0);
  return *this;
}

void TextStore::moveTo(size_t bytes) {
  Bytes moved(static_cast<char*>(allocateLarge(bytes)), LargeBlockRelease{bytes});
  if (size_ > 0) std::memcpy(moved.get(), bytes_.get(), size_);
  bytes_ = std::move(moved);
}

void TextStore::makeRoom(size_t more) {
  if (more > kMaxBytes - size_) throw std::bad_alloc();
  // With planned_ and capacity at 100, 90 bytes held and 20 more wanted, this gives 200.
  const size_t wanted = std::max({planned_, size_ + more, 2 * capacity()});
  moveTo(std::min(wanted, kMaxBytes));
}

void TextStore::reserve(size_t bytes) {
  if (bytes > kMaxBytes) throw std::bad_alloc();
  if (bytes > capacity()) moveTo(bytes);
}

void TextStore::truncate(size_t size) {
  size_ = std::min(size_, size);
}

}  // namespace travero
