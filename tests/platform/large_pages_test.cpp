// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/large_pages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace travero {
namespace {

// Blocks on both sides of the large block's size and the large page's are whole: every byte can
// be written and read back (a block cut short by the alignment would fault
// at its end), and each is aligned for any object; a large one on a large
// page, or it could have none.
TEST(LargePages, EveryBlockIsWholeAndAligned) {
  constexpr size_t kPage = size_t{2} * 1024 * 1024;
  for (size_t bytes :
       {size_t{1}, kLargeBlock - 1, kLargeBlock, kPage - 1, kPage, kPage + 1, 5 * kPage + 12345}) {
    auto* block = static_cast<unsigned char*>(allocateLarge(bytes));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << bytes;
    if (bytes >= kLargeBlock) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kPage, 0u) << bytes;
    }
    std::memset(block, 0xA5, bytes);
    EXPECT_EQ(block[0], 0xA5);
    EXPECT_EQ(block[bytes / 2], 0xA5);
    EXPECT_EQ(block[bytes - 1], 0xA5);
    releaseLarge(block, bytes);
  }
}

// Grown one at a time on purpose, so that it moves from small blocks to
// large ones and gives each back.
TEST(LargePages, AVectorGrowsAndCopiesThroughTheAllocator) {
  std::vector<int, LargePageAllocator<int>> numbers;
  for (int i = 0; i < 1000000; ++i)
    numbers.push_back(i);  // NOLINT(performance-inefficient-vector-operation)
  std::vector<int, LargePageAllocator<int>> copy = numbers;
  ASSERT_EQ(copy.size(), 1000000u);
  EXPECT_EQ(copy.front(), 0);
  EXPECT_EQ(copy.back(), 999999);
}

}  // namespace
}  // namespace travero
