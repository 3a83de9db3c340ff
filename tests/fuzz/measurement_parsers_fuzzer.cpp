// SPDX-License-Identifier: GPL-2.0-or-later
// The field readings: one typed text through the compass, tape and
// inclinometer parsers, under settings chosen by the input's first byte
// (and, for a pace length, the next four). The parsers must not crash, ask
// for a key, return a value that is not a finite number, or leave a line
// unfinished; the same text under the same settings always gives the same
// result.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/units.h"
#include "fuzz_check.h"
#include "support/test_platform.h"
#include "survey/measurement_parser.h"

namespace {

using travero::fuzzing::fail;

// The settings as the instrument definitions and survey files make them.
travero::InstrumentSettings settingsFrom(travero::fuzzing::InputBytes& input) {
  constexpr float kQZ[] = {0, 1, 0.9f};
  constexpr float kClino[] = {0, 1, 0.9f, 2};
  travero::InstrumentSettings s;
  const int choice = input.byte() % 60;
  s.QZ = kQZ[choice % 3];
  switch (choice / 3 % 5) {
    case 0:
      s.tapeFactor = 1;
      break;
    case 1:
      s.tapeFactor = travero::kFeetPerMeter;
      break;
    case 2:
      s.tapeFactor = travero::kFeetPerPole;
      break;
    case 3:
      s.tapeFactor = travero::kFeetPerChain;
      break;
    default: {
      // A pace of any typed length, a negative one or 0 included.
      const float pace = input.floatBits();
      s.tapeFactor = std::isfinite(pace) ? pace : 2.5f;
      break;
    }
  }
  s.clinoMode = kClino[choice / 15 % 4];
  return s;
}

void checkResult(float result, float again, const char* parser, const std::string& text) {
  if (!std::isfinite(result)) fail(parser, "gave a value that is no finite number for: " + text);
  if (!(result == again || (std::isnan(result) && std::isnan(again))))
    fail(parser, "gave two results for: " + text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  travero::fuzzing::InputBytes input(data, size);
  const travero::InstrumentSettings settings = settingsFrom(input);
  const std::string text = input.rest();
  // No keys: a parser that asks for one ends the run with an exception.
  travero::testing::TestPlatform platform;
  travero::Console& console = platform.console;
  travero::ConsoleDiagnostics diagnostics(console);

  checkResult(travero::parseCompass(text, settings, diagnostics),
              travero::parseCompass(text, settings, diagnostics), "parseCompass", text);
  checkResult(travero::parseTape(text, settings, diagnostics),
              travero::parseTape(text, settings, diagnostics), "parseTape", text);
  checkResult(travero::parseClino(text, settings, diagnostics),
              travero::parseClino(text, settings, diagnostics), "parseClino", text);
  // What they print are whole lines.
  if (console.column() != 1) fail("the parsers' output", "a line was left unfinished for: " + text);
  platform.transcript();
  return 0;
}
