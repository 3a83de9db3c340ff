// SPDX-License-Identifier: GPL-2.0-or-later
// The units the program reduces to: feet and degrees. Single precision, as
// the arithmetic that uses them is.
#pragma once

namespace travero {

inline constexpr float kFeetPerMeter = 3.28083f;
inline constexpr float kFeetPerPole = 16.5f;
inline constexpr float kFeetPerChain = 66;
inline constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace travero
