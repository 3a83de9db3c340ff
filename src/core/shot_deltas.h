// SPDX-License-Identifier: GPL-2.0-or-later
// The horizontal displacement of one shot, as the program reduces it: the
// one formula that the S and D commands and the exporter share.
#pragma once

#include "core/instrument_settings.h"

namespace travero {

// A shot's readings in program units: degrees of azimuth, feet of tape,
// degrees of inclination.
struct ShotReadings {
  float compass = 0;
  float tape = 0;
  float clino = 0;
};

struct ShotDeltas {
  float north = 0;
  float east = 0;
};

// In single precision: the tape times the cosine of the inclination less the
// clinometer correction, along the bearing less the declination.
ShotDeltas shotDeltas(const ShotReadings& readings, const InstrumentSettings& settings);

}  // namespace travero
