// SPDX-License-Identifier: GPL-2.0-or-later
// The unit of every length in a survey file, as the exporter converts it.
#pragma once

#include "core/units.h"

namespace travero {

// The international foot, 0.3048 m exactly: the foot of DXF and of PROJ's
// unit "ft", which the outputs are read against. The program reads a metre
// tape at its own kFeetPerMeter, a foot 3 parts in a million longer (0.3 mm
// in 100 m, below what any tape reads); the manual page says so, and this
// holds it to that.
inline constexpr double kMetresPerFoot = 0.3048;
static_assert(kFeetPerMeter * kMetresPerFoot > 1 - 4e-6 && kFeetPerMeter * kMetresPerFoot < 1,
              "the program's metre and the exporter's foot no longer agree within 4 parts in a "
              "million, as the manual page says");

}  // namespace travero
