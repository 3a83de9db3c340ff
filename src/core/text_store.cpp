#include "core/text_store.h"

#include <new>

namespace travero {

void TextStore::reserve(size_t bytes) {
  if (bytes > kMaxBytes) throw std::bad_alloc();
  bytes_.reserve(bytes);
}

void TextStore::truncate(size_t size) {
  if (size < bytes_.size()) bytes_.resize(size);
}

}  // namespace travero
