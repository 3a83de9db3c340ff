// SPDX-License-Identifier: GPL-2.0-or-later
// A fixed sample of over a million different floats for comparing number
// routines with their references: every power-of-ten boundary with its
// neighbours (the seventh digit's carry lies among them), floats whose eighth
// significant digit is an exact tie, subnormals, the largest and smallest,
// zeros, infinities and NaNs, and random bit patterns from a fixed seed;
// each in both signs, in the order of their bits. The same on every run
// and every machine.
#pragma once

#include <vector>

namespace travero::testing {

std::vector<float> numberSample();

}  // namespace travero::testing
