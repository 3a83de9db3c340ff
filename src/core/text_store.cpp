// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/text_store.h"

#include <algorithm>
#include <new>

namespace travero {

void TextStore::makeRoom(size_t more) {
  const size_t wanted = std::max({planned_, bytes_.size() + more, 2 * bytes_.capacity()});
  bytes_.reserve(std::min(wanted, kMaxBytes));
}

void TextStore::reserve(size_t bytes) {
  if (bytes > kMaxBytes) throw std::bad_alloc();
  bytes_.reserve(bytes);
}

void TextStore::truncate(size_t size) {
  if (size < bytes_.size()) bytes_.resize(size);
}

}  // namespace travero
