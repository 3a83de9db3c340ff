// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/shot_deltas.h"

#include <cmath>

#include "core/units.h"

namespace travero {

ShotDeltas shotDeltas(const ShotReadings& readings, const InstrumentSettings& settings) {
  const InstrumentSettings& s = settings;
  // A level shot (every shot without a clinometer) needs no cosine: it is 1.
  const float inclination = readings.clino - s.clinoCorrection;
  const float horizontal =
      inclination == 0 ? readings.tape : std::cos(inclination / kDegreesPerRadian) * readings.tape;
  const float bearing = (readings.compass - s.declination) / kDegreesPerRadian;
  return {std::cos(bearing) * horizontal, std::sin(bearing) * horizontal};
}

}  // namespace travero
