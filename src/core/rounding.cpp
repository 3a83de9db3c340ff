// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/rounding.h"

#include <cmath>

namespace travero {

float roundHalfUp(float value) {
  // The narrowing cast is exact: beyond 2^23 every float is already whole.
  return static_cast<float>(std::floor(static_cast<double>(value) + 0.5));
}

}  // namespace travero
