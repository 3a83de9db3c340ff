// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/shot_readings.h"

#include "survey/measurement_parser.h"

namespace travero {

// Turns a reply into a value with a verdict on its range, and keeps the reply's text. An
// out-of-range value is returned too, so callers must check inRange before storing it.
void recordReply(std::string& originalInput, std::string_view code, std::string_view reply) {
  // The 1 is the space: at 65530 bytes, code "t" and a 4-byte reply just fit (65536); a 5-byte one
  // is dropped whole.
  if (originalInput.size() + 1 + code.size() + reply.size() > kLongestOriginalInput) return;
  originalInput += ' ';
  originalInput += code;
  originalInput += reply;
}

ShotReading compassReading(std::string_view reply, const InstrumentSettings& settings,
                           Diagnostics& diagnostics) {
  const float r = parseCompass(reply, settings, diagnostics);
  // Both ends count, so 360 stays 360; the parser's -999 and -888 fail the lower bound.
  return {r, r >= 0 && r <= 360};
}

ShotReading tapeReading(std::string_view reply, const InstrumentSettings& settings,
                        Diagnostics& diagnostics) {
  const float r = parseTape(reply, settings, diagnostics);
  return {r, !(r < 0)};
}

ShotReading clinoReading(std::string_view reply, const InstrumentSettings& settings,
                         Diagnostics& diagnostics) {
  const float r = parseClino(reply, settings, diagnostics);
  return {r, r >= -90 && r <= 90};
}

bool clinometerInUse(const InstrumentSettings& settings) {
  return clinometerUnit(settings.clinoMode) != ClinometerUnit::kNone;
}

}  // namespace travero
