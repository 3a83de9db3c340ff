// SPDX-License-Identifier: GPL-2.0-or-later
// Rounding to whole units for the figures shown rounded: the coordinates of
// the listing and the closure's distance, direction and run.
#pragma once

namespace travero {

// floor(value + 0.5) on the exact value: halves go upward (12.5 gives 13,
// -12.5 gives -12). The half is added in double precision, where the sum of
// any float and 0.5 is exact or rounds only away from a whole number, so
// 8388609 stays 8388609 (in single precision the sum would round to even).
// Infinities and NaN come back as they are.
float roundHalfUp(float value);

}  // namespace travero
