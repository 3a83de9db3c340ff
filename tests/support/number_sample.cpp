// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/number_sample.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace travero::testing {

namespace {

constexpr int kRandomPatterns = 650'000;

// The floats within `count` steps of `center` on either side (positive only).
void addNeighbours(std::vector<float>& out, float center, int count) {
  float below = center;
  float above = center;
  out.push_back(center);
  for (int i = 0; i < count; ++i) {
    below = std::nextafter(below, 0.0f);
    above = std::nextafter(above, std::numeric_limits<float>::infinity());
    out.push_back(below);
    out.push_back(above);
  }
}

// Floats whose eighth significant digit is 5 with nothing after it. Such a
// value is (10 N + 5) x 10^p with N of seven digits; it is a float only for
// p = 0 (whole numbers below 2^24) and for p = -q, q in 1..11, where it is
// an odd M over 2^q with M x 5^(q - 1) in [2 x 10^6, 2 x 10^7).
void addTies(std::vector<float>& out, std::mt19937& random) {
  constexpr uint32_t kTwoTo24 = 1u << 24;
  std::uniform_int_distribution<uint32_t> pick(0, 0xFFFFFFFF);
  for (uint32_t n = 10'000'005; n < kTwoTo24 && n < 10'010'005; n += 10) {
    out.push_back(static_cast<float>(n));
  }
  for (int i = 0; i < 20'000; ++i) {
    const uint32_t n = 10'000'005 + 10 * (pick(random) % ((kTwoTo24 - 10'000'005) / 10));
    out.push_back(static_cast<float>(n));
  }
  int64_t fives = 1;  // 5^(q - 1)
  for (int q = 1; q <= 11; ++q, fives *= 5) {
    const int64_t low = (2'000'000 + fives - 1) / fives;
    const int64_t high = std::min<int64_t>((20'000'000 + fives - 1) / fives, kTwoTo24);
    const float scale = std::ldexp(1.0f, -q);
    auto add = [&](int64_t m) {
      if (m % 2 == 0) ++m;
      if (m >= low && m < high) out.push_back(static_cast<float>(m) * scale);
    };
    for (int64_t j = 0; j < 2000; ++j) add(low + 2 * j);    // the smallest
    for (int64_t j = 1; j <= 2000; ++j) add(high - 2 * j);  // and the largest
    for (int i = 0; i < 8'000; ++i) add(low + static_cast<int64_t>(pick(random) % (high - low)));
  }
}

}  // namespace

std::vector<float> numberSample() {
  std::vector<float> positive;
  std::mt19937 random(20240611);  // the engine's sequence is fixed by the standard

  // Powers of ten, and the carry boundaries of seven digits (9999999.5 x
  // 10^p), each with its neighbours.
  for (int k = -45; k <= 38; ++k) {
    addNeighbours(positive, static_cast<float>(std::pow(10.0, k)), 300);
    if (k <= 37)
      addNeighbours(positive, static_cast<float>(9999999.5 * std::pow(10.0, k - 6)), 300);
  }
  addTies(positive, random);

  // Subnormals: the first and last ones and a spread between.
  const uint32_t lastSubnormal = 0x007FFFFF;
  for (uint32_t bits = 1; bits <= 20'000; ++bits) positive.push_back(std::bit_cast<float>(bits));
  for (uint32_t bits = lastSubnormal - 20'000; bits <= lastSubnormal; ++bits) {
    positive.push_back(std::bit_cast<float>(bits));
  }
  std::uniform_int_distribution<uint32_t> subnormal(1, lastSubnormal);
  for (int i = 0; i < 20'000; ++i) positive.push_back(std::bit_cast<float>(subnormal(random)));

  // The largest and smallest, and the values that are no figure.
  addNeighbours(positive, std::numeric_limits<float>::max(), 1000);
  addNeighbours(positive, std::numeric_limits<float>::min(), 1000);
  positive.push_back(0.0f);
  positive.push_back(std::numeric_limits<float>::infinity());
  positive.push_back(std::numeric_limits<float>::quiet_NaN());
  positive.push_back(std::bit_cast<float>(uint32_t{0x7F800001}));  // a signalling NaN

  std::vector<uint32_t> patterns;
  patterns.reserve(2 * positive.size() + kRandomPatterns);
  for (float v : positive) {
    patterns.push_back(std::bit_cast<uint32_t>(v));
    patterns.push_back(std::bit_cast<uint32_t>(-v));
  }
  // Random bit patterns carry their own signs.
  std::uniform_int_distribution<uint32_t> bits(0, 0xFFFFFFFF);
  for (int i = 0; i < kRandomPatterns; ++i) patterns.push_back(bits(random));

  // Each float once.
  std::sort(patterns.begin(), patterns.end());
  patterns.erase(std::unique(patterns.begin(), patterns.end()), patterns.end());
  std::vector<float> sample;
  sample.reserve(patterns.size());
  for (uint32_t p : patterns) sample.push_back(std::bit_cast<float>(p));
  return sample;
}

}  // namespace travero::testing
