#include "core/text_store.h"

#include <new>

namespace travero {

TextRef TextStore::add(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > kMaxBytes - bytes_.size()) throw std::bad_alloc();
  const TextRef ref{static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(text.size())};
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return ref;
}

void TextStore::reserve(size_t bytes) {
  if (bytes > kMaxBytes) throw std::bad_alloc();
  bytes_.reserve(bytes);
}

void TextStore::truncate(size_t size) {
  if (size < bytes_.size()) bytes_.resize(size);
}

}  // namespace travero
