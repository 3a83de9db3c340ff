// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/typed_readings.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/diagnostics.h"
#include "survey/measurement_parser.h"

namespace travero {

namespace {

struct TypedPiece {
  std::string_view code;  // "c", "cc", "b", ...
  std::string_view text;
};

bool isCode(char c) {
  return c == 'c' || c == 'b' || c == 't' || c == 'i' || c == 'r';
}

// The pieces in the order typed. A piece begins at a blank followed by a
// code letter; a reading that holds one (none of the program's notations
// does) would be cut there.
std::vector<TypedPiece> typedPieces(std::string_view input) {
  std::vector<TypedPiece> pieces;
  size_t at = 0;
  while (at + 1 < input.size()) {
    if (input[at] != ' ' || !isCode(input[at + 1])) {
      ++at;
      continue;
    }
    size_t codeLength = at + 2 < input.size() && input[at + 2] == input[at + 1] ? 2 : 1;
    size_t textStart = at + 1 + codeLength;
    size_t next = textStart;
    while (next + 1 < input.size() && !(input[next] == ' ' && isCode(input[next + 1]))) ++next;
    if (next + 1 >= input.size()) next = input.size();
    pieces.push_back({input.substr(at + 1, codeLength), input.substr(textStart, next - textStart)});
    at = next;
  }
  return pieces;
}

std::string_view lastPiece(std::string_view input, std::string_view code,
                           std::string_view editCode) {
  std::string_view last;
  for (const TypedPiece& p : typedPieces(input)) {
    if (p.code == code || p.code == editCode) last = p.text;
  }
  return last;
}

// Degrees within which a typed reading is the compass the file holds.
constexpr float kSameReading = 0.0005f;

}  // namespace

std::string typedCompass(const StationRecord& record) {
  return std::string(lastPiece(record.originalInput, "c", "cc"));
}

std::optional<double> backsightDifference(const StationRecord& record) {
  const std::string_view fore = lastPiece(record.originalInput, "c", "cc");
  const std::string_view back = lastPiece(record.originalInput, "b", "b");
  if (fore.empty() || back.empty()) return std::nullopt;
  SilentDiagnostics silent;  // reading the typed texts again must say nothing
  // Azimuths, quadrant bearings, gradians: the notation that gives the
  // shot's compass from what was typed for it.
  constexpr std::array<float, 3> kNotations = {0, 1, 0.9f};
  for (float notation : kNotations) {
    InstrumentSettings settings;
    settings.QZ = notation;
    // The file keeps seven digits of the compass, not every bit.
    if (std::fabs(parseCompass(fore, settings, silent) - record.compass) > kSameReading) continue;
    const float backReading = parseCompass(back, settings, silent);
    if (backReading < 0 || backReading > 360) return std::nullopt;
    double difference = std::fmod(static_cast<double>(backReading) - record.compass - 180, 360);
    if (difference <= -180) difference += 360;
    if (difference > 180) difference -= 360;
    return difference;
  }
  return std::nullopt;
}

}  // namespace travero
