// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/instrument_settings.h"

#include "core/units.h"

namespace travero {

// The comparison is exact, and the f suffix matters: a float holding 0.9 does not equal the double
// 0.9.
CompassNotation compassNotation(float QZ) {
  if (QZ == 1.0f) return CompassNotation::kQuadrant;
  if (QZ == 0.9f) return CompassNotation::kGradians;
  return CompassNotation::kAzimuth;
}

// A factor even slightly off one of these constants counts as paces.
TapeUnit tapeUnit(float tapeFactor) {
  if (tapeFactor == 1.0f) return TapeUnit::kFeet;
  if (tapeFactor == kFeetPerMeter) return TapeUnit::kMeters;
  if (tapeFactor == kFeetPerPole) return TapeUnit::kPoles;
  if (tapeFactor == kFeetPerChain) return TapeUnit::kChains;
  return TapeUnit::kPaces;
}

// A clinoMode of 1 matches no test and so means degrees.
ClinometerUnit clinometerUnit(float clinoMode) {
  if (clinoMode == 0.0f) return ClinometerUnit::kNone;
  if (clinoMode == 0.9f) return ClinometerUnit::kGradians;
  if (clinoMode == 2.0f) return ClinometerUnit::kSemicircular;
  return ClinometerUnit::kDegrees;
}

}  // namespace travero
