// A fixed sample of about a million floats for comparing number routines
// with their references: every power-of-ten boundary and every boundary of
// the seventh digit's carry with their neighbours, floats whose eighth
// significant digit is an exact tie, subnormals, the largest and smallest,
// zeros, infinities and NaNs, and random bit patterns from a fixed seed;
// each in both signs. The same on every run and every machine.
#pragma once

#include <vector>

namespace travero::testing {

std::vector<float> numberSample();

}  // namespace travero::testing
