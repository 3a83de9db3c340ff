// SPDX-License-Identifier: GPL-2.0-or-later
// Memory for a large table, in pages of 2 MiB where the system gives them.
// A table of megabytes then costs a handful of page faults when it is first
// written rather than one for every 4 KiB (each of which is dear on a virtual
// machine). A large block is whole large pages, its last part included:
// small pages there would cost a fault each for the last megabyte or so,
// and the most that costs is one large page more than is written. Blocks
// under kLargeBlock come from operator new as any other; memory is only
// reserved until it is written, so a large block costs nothing at first.
#pragma once

#include <cstddef>

namespace travero {

// The smallest block given whole large pages: half of one, so that a block
// of a megabyte or two (the largest table's rows, its texts) costs one
// fault, not hundreds.
inline constexpr size_t kLargeBlock = size_t{1024} * 1024;

// A block of at least `bytes` bytes, aligned for any object. Throws
// std::bad_alloc when there is none.
void* allocateLarge(size_t bytes);
// Gives back a block that allocateLarge(bytes) returned.
void releaseLarge(void* block, size_t bytes) noexcept;

template <typename T>
class LargePageAllocator {
 public:
  using value_type = T;

  LargePageAllocator() = default;
  template <typename U>
  explicit LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

  T* allocate(size_t count) { return static_cast<T*>(allocateLarge(count * sizeof(T))); }
  void deallocate(T* block, size_t count) noexcept { releaseLarge(block, count * sizeof(T)); }

  friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) { return true; }
};

}  // namespace travero
