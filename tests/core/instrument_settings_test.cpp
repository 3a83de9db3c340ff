// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/instrument_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/units.h"

namespace travero {
namespace {

// A file may hold any number: only the values the dialogues set name a
// case, exactly; every other number is the catch-all case.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// The very next float after 0.9f: it shows that gradians are recognised by equality, without a
// tolerance.
const float kAboveGradians = std::nextafter(0.9f, 1.0f);

TEST(InstrumentSettings, CompassNotationIsDecidedByTheExactValue) {
  // Only 1 and 0.9f select another notation; the rest, NaN included, falls to azimuth, which is
  // also the case for 0.
  const struct {
    float QZ;
    CompassNotation notation;
  } cases[] = {
      {0, CompassNotation::kAzimuth},     {1, CompassNotation::kQuadrant},
      {0.9f, CompassNotation::kGradians}, {kAboveGradians, CompassNotation::kAzimuth},
      {2, CompassNotation::kAzimuth},     {-1, CompassNotation::kAzimuth},
      {kNaN, CompassNotation::kAzimuth},
  };
  for (const auto& c : cases) EXPECT_EQ(compassNotation(c.QZ), c.notation) << c.QZ;
}

TEST(InstrumentSettings, TapeUnitIsDecidedByTheExactFactor) {
  // Paces are the catch-all here: 3.2808f is close to the factor for meters but not equal to it,
  // so it counts as a pace length, as do 0 and -66.
  const struct {
    float tapeFactor;
    TapeUnit unit;
  } cases[] = {
      {1, TapeUnit::kFeet},      {3.28083f, TapeUnit::kMeters}, {3.2808f, TapeUnit::kPaces},
      {16.5f, TapeUnit::kPoles}, {66, TapeUnit::kChains},       {2.5f, TapeUnit::kPaces},
      {0, TapeUnit::kPaces},     {-66, TapeUnit::kPaces},       {kNaN, TapeUnit::kPaces},
  };
  for (const auto& c : cases) EXPECT_EQ(tapeUnit(c.tapeFactor), c.unit) << c.tapeFactor;
  // The constants the I command sets are the factors that name their units.
  EXPECT_EQ(tapeUnit(kFeetPerMeter), TapeUnit::kMeters);
  // If a constant and the value tapeUnit() compares with ever drifted apart, the unit just set
  // would be taken for paces.
  EXPECT_EQ(tapeUnit(kFeetPerPole), TapeUnit::kPoles);
  EXPECT_EQ(tapeUnit(kFeetPerChain), TapeUnit::kChains);
}

TEST(InstrumentSettings, ClinometerUnitIsDecidedByTheExactMode) {
  // Negative zero compares equal to 0 and so means no clinometer. NaN equals nothing, not even
  // itself, and ends in the catch-all, degrees.
  const struct {
    float clinoMode;
    ClinometerUnit unit;
  } cases[] = {
      {0, ClinometerUnit::kNone},
      {-0.0f, ClinometerUnit::kNone},
      {1, ClinometerUnit::kDegrees},
      {0.9f, ClinometerUnit::kGradians},
      {kAboveGradians, ClinometerUnit::kDegrees},
      {2, ClinometerUnit::kSemicircular},
      {1.5f, ClinometerUnit::kDegrees},
      {-1, ClinometerUnit::kDegrees},
      {kNaN, ClinometerUnit::kDegrees},
  };
  for (const auto& c : cases) EXPECT_EQ(clinometerUnit(c.clinoMode), c.unit) << c.clinoMode;
}

}  // namespace
}  // namespace travero
