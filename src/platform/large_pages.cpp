// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace travero {

namespace {

constexpr size_t kLargePage = size_t{2} * 1024 * 1024;

// The length a large block is mapped with: whole large pages.
size_t mappedLength(size_t bytes) {
  return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

void* allocateLarge(size_t bytes) {
  if (bytes < kLargeBlock) return ::operator new(bytes);
  // A large page must start on a multiple of its size: a large page more is
  // mapped, and what lies outside the aligned block is unmapped again.
  const size_t length = mappedLength(bytes);
  void* mapped = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  char* const start = static_cast<char*>(mapped);
  const size_t before = (kLargePage - reinterpret_cast<uintptr_t>(start) % kLargePage) % kLargePage;
  char* const block = start + before;
  if (before > 0) munmap(start, before);
  munmap(block + length, kLargePage - before);  // never empty: before < kLargePage
  // Only a request: without large pages the block has small ones.
  madvise(block, length, MADV_HUGEPAGE);
  return block;
}

void releaseLarge(void* block, size_t bytes) noexcept {
  if (bytes < kLargeBlock) {
    ::operator delete(block);
    return;
  }
  munmap(block, mappedLength(bytes));
}

}  // namespace travero
