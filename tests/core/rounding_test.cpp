// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/rounding.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "support/number_sample.h"

namespace travero {
namespace {

TEST(RoundHalfUp, HalvesGoUpOnTheExactValue) {
  const std::pair<float, float> cases[] = {
      {2.5f, 3},
      {-2.5f, -2},
      {0.5f, 1},
      {-0.5f, 0},
      {1.5f, 2},
      {-1.5f, -1},
      {12.5f, 13},
      {-12.5f, -12},
      {0.4f, 0},
      {-0.4f, 0},
      {0.49999997f, 0},  // the float just below a half
      {-0.50000006f, -1},
      {1043.301f, 1043},
      {8388607.5f, 8388608},  // the last halves below 2^23
      {-8388607.5f, -8388607},
      {8388609.0f, 8388609},  // whole numbers above 2^23 stay as they are
      {-8388611.0f, -8388611},
      {16777215.0f, 16777215},
      {16777216.0f, 16777216},
      {3.0e38f, 3.0e38f},
  };
  for (auto [value, rounded] : cases) EXPECT_EQ(roundHalfUp(value), rounded) << value;
  EXPECT_EQ(roundHalfUp(std::numeric_limits<float>::infinity()),
            std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(roundHalfUp(std::numeric_limits<float>::quiet_NaN())));
}

// floor(value) and the fraction value - floor(value) are exact in single
// precision, so this slow form is exact too.
float exactReference(float value) {
  const float below = std::floor(value);
  return value - below >= 0.5f ? below + 1 : below;
}

TEST(RoundHalfUp, MatchesTheExactReferenceOnTheFixedSample) {
  int mismatches = 0;
  for (float value : testing::numberSample()) {
    if (!std::isfinite(value)) continue;
    const float rounded = roundHalfUp(value);
    const float expected = exactReference(value);
    // A zero may come out as -0 from the reference; both print as 0.
    if (rounded != expected && ++mismatches <= 10) {
      ADD_FAILURE() << std::hex << std::bit_cast<uint32_t>(value) << " gives " << rounded
                    << ", expected " << expected;
    }
  }
  // Every float between 2^22 and 2^25 of either sign, where single-precision
  // arithmetic used to round the added half.
  for (uint32_t bits = std::bit_cast<uint32_t>(4194304.0f);
       bits <= std::bit_cast<uint32_t>(33554432.0f); ++bits) {
    for (float value : {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)}) {
      if (roundHalfUp(value) != exactReference(value) && ++mismatches <= 10) {
        ADD_FAILURE() << value;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace travero
