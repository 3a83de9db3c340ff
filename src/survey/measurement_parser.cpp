// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/measurement_parser.h"

#include <cmath>
#include <string>

#include "core/number_scanner.h"
#include "platform/ascii.h"

namespace travero {

namespace {

bool isAllowedInReading(unsigned char c) {
  return c == ' ' || (c >= 43 && c <= 57);
}

// The single-precision result of a parser. A value that is no finite float
// (a huge exponent, say) is unreadable, so that no infinity or NaN can pass a
// caller's range check into the table.
float toSingle(double result) {
  float single = static_cast<float>(result);
  if (!std::isfinite(single)) return kUnreadable;
  return single == 0 ? 0.0f : single;  // no "-0" for a typed -0
}

// Length of the character starting at text[i]: a UTF-8 sequence counts as one
// character, so that a garbage line shows what was typed.
size_t characterLength(std::string_view text, size_t i) {
  size_t length = 1;
  if (static_cast<unsigned char>(text[i]) >= 0xC0) {
    while (i + length < text.size() &&
           (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
      ++length;
  }
  return length;
}

// Length of the character that ends at text[end - 1], the same way.
size_t lastCharacterLength(std::string_view text) {
  size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  if (characterLength(text, start) != text.size() - start) return 1;  // a stray byte
  return text.size() - start;
}

struct Reading {
  double value = 0;
  bool readable = true;
};

Reading readReading(std::string_view text, int divisor, Diagnostics& diagnostics) {
  if (text.empty() || text == "/") return {};
  bool garbage = false;
  for (size_t i = 0; i < text.size();) {
    size_t length = characterLength(text, i);
    if (!isAllowedInReading(static_cast<unsigned char>(text[i]))) {
      diagnostics.printLine("Garbage character " + std::string(text.substr(i, length)));
      garbage = true;
    }
    i += length;
  }
  if (garbage) return {kUnreadable, false};
  size_t slash = text.find('/');
  if (slash == std::string_view::npos) return {leadingNumber(text)};
  std::string_view before = text.substr(0, slash);
  std::string_view after = text.substr(slash + 1);
  if (after.empty()) return {leadingNumber(before)};
  // A unit without sub-units (meters, paces) has nothing to divide by.
  if (divisor == 0) return {kUnreadable, false};
  double subUnits = leadingNumber(after) / divisor;
  if (slash == 0) return {subUnits};
  return {leadingNumber(before) + subUnits};
}

// The sub-units of one tape unit.
int tapeDivisor(float tapeFactor) {
  switch (tapeUnit(tapeFactor)) {
    case TapeUnit::kFeet:
      return 12;  // feet/inches
    case TapeUnit::kPoles:
      return 25;  // poles/links
    case TapeUnit::kChains:
      return 100;  // chains/links
    case TapeUnit::kMeters:
    case TapeUnit::kPaces:
      break;
  }
  return 0;
}

}  // namespace

double leadingNumber(std::string_view text) {
  return scanNumber(text, kMeasurementNumbers).value;
}

float parseReading(std::string_view text, int divisor, Diagnostics& diagnostics) {
  return toSingle(readReading(text, divisor, diagnostics).value);
}

float parseQuadrant(std::string_view text, Diagnostics& diagnostics) {
  if (text.empty()) return kUnreadable;
  const size_t firstLength = characterLength(text, 0);
  if (firstLength == text.size()) {
    switch (upperAscii(text[0])) {
      case 'N':
        return 0;
      case 'E':
        return 90;
      case 'S':
        return 180;
      case 'W':
        return 270;
      default:
        diagnostics.printLine(std::string(text) + " is not a choice!");
        return kNoSuchQuadrant;
    }
  }
  // A letter typed as several bytes is one character: it must not leave a
  // piece of itself in the angle text.
  const size_t lastLength = lastCharacterLength(text.substr(firstLength));
  char first = upperAscii(text.front());
  char last = upperAscii(text.back());
  std::string_view angleText = text.substr(firstLength, text.size() - firstLength - lastLength);
  double angle = angleText.empty() ? 45 : readReading(angleText, 60, diagnostics).value;
  if (first == 'N' && last == 'E') return toSingle(angle);
  if (first == 'S' && last == 'E') return toSingle(180 - angle);
  if (first == 'S' && last == 'W') return toSingle(180 + angle);
  if (first == 'N' && last == 'W') return toSingle(360 - angle);
  diagnostics.bell();
  diagnostics.printLine("Bad quadrant.");
  return kUnreadable;
}

float parseCompass(std::string_view text, const InstrumentSettings& settings,
                   Diagnostics& diagnostics) {
  if (text.empty()) return kUnreadable;
  std::string_view reading = text;
  size_t semicolon = text.find(';');
  if (semicolon != std::string_view::npos) {
    diagnostics.printLine(kSeveralReadingsNotice);
    if (semicolon > 0) reading = text.substr(0, semicolon);
  }
  switch (compassNotation(settings.QZ)) {
    case CompassNotation::kQuadrant:
      return parseQuadrant(reading, diagnostics);
    case CompassNotation::kGradians:
      return toSingle(leadingNumber(reading) * 0.9);
    case CompassNotation::kAzimuth:
      break;
  }
  return parseReading(reading, 60, diagnostics);
}

float parseTape(std::string_view text, const InstrumentSettings& settings,
                Diagnostics& diagnostics) {
  if (text.empty()) return 0;
  Reading reading = readReading(text, tapeDivisor(settings.tapeFactor), diagnostics);
  float feet = toSingle(reading.value * settings.tapeFactor);
  // A pace length of 0 or less would turn the sentinel into a distance.
  if (!reading.readable && !(feet < 0)) return kUnreadable;
  return feet;
}

float parseClino(std::string_view text, const InstrumentSettings& settings,
                 Diagnostics& diagnostics) {
  if (text.empty()) return 0;
  size_t start = text.find_first_not_of(' ');
  std::string_view rest = start == std::string_view::npos ? std::string_view{} : text.substr(start);
  bool negative = !rest.empty() && rest.front() == '-';
  if (negative) rest.remove_prefix(1);
  double r = readReading(rest, 60, diagnostics).value;
  if (!std::isfinite(static_cast<float>(r))) return kUnreadable;
  if (negative) r = -r;
  if (clinometerUnit(settings.clinoMode) == ClinometerUnit::kSemicircular) {
    return toSingle(r - 90);  // level reads 90
  }
  return toSingle(r * settings.clinoMode);
}

}  // namespace travero
