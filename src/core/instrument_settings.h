// SPDX-License-Identifier: GPL-2.0-or-later
// The instrument settings, and what each number of them means.
//
// The settings are numbers, as a survey file stores them, and a file may
// hold any number. clinoMode and tapeFactor are also factors of the
// arithmetic. Which case a number stands for is decided here, and only
// here, by the values the dialogues set.
#pragma once

namespace travero {

// The settings a survey file carries, in its header's order.
struct FileSettings {
  float declination = 0;
  float backsightInUse = 0;
  float reservedSetting1 = 0;  // rides along in the file, used by nothing
  float tapeFactor = 1;        // feet per tape unit; see tapeUnit
  float clinoMode = 0;         // factor of a reading; see clinometerUnit
  float reservedSetting2 = 0;  // rides along in the file, used by nothing
  float offsetsInUse = 0;
};

// Every setting: those a file carries, and those it does not.
struct InstrumentSettings : FileSettings {
  float QZ = 0;  // compass notation; see compassNotation
  float backDeclination = 0;
  float clinoCorrection = 0;
};

enum class CompassNotation { kAzimuth, kQuadrant, kGradians };
// QZ 1: quadrant bearings; 0.9: gradians; any other: azimuths in degrees.
CompassNotation compassNotation(float QZ);

enum class TapeUnit { kFeet, kMeters, kPoles, kChains, kPaces };
// tapeFactor 1: feet; kFeetPerMeter: meters; kFeetPerPole: poles;
// kFeetPerChain: chains; any other: paces of that many feet.
TapeUnit tapeUnit(float tapeFactor);

enum class ClinometerUnit { kNone, kDegrees, kGradians, kSemicircular };
// clinoMode 0: no clinometer; 0.9: gradians; 2: a semicircular protractor;
// any other: degrees (times clinoMode).
ClinometerUnit clinometerUnit(float clinoMode);

}  // namespace travero
