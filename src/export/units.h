// The unit of every length in a survey file, as the exporter converts it.
#pragma once

namespace travero {

// Feet of 0.3048 m.
inline constexpr double kMetresPerFoot = 0.3048;

}  // namespace travero
