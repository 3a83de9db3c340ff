// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/reading_check.h"

#include "core/diagnostics.h"
#include "platform/ascii.h"
#include "survey/measurement_parser.h"

namespace travero {

namespace {

constexpr BlankSet kBlanks{" \t"};

// The parts of a reading, read left to right.
class ReadingScan {
 public:
  explicit ReadingScan(std::string_view text) : text_(text) {}

  // Why the text is not [sign] [number] ["/" [number]], or empty.
  std::string problem(bool sign, bool slash) {
    skipBlanks();
    const bool signed_ = sign && (peek() == '+' || peek() == '-');
    if (signed_) {
      ++pos_;
      skipBlanks();
    }
    if (peek() == '+' || peek() == '-') {
      return signed_ ? "more than one sign" : "a quadrant bearing's angle takes no sign";
    }
    std::string why = number();
    if (!why.empty()) return why;
    if (slash && peek() == '/') {
      ++pos_;
      skipBlanks();
      if (peek() == '+' || peek() == '-') return "a sign after the \"/\"";
      why = number();
      if (!why.empty()) return why;
    }
    if (!digits_) return "no number in it: the program would read 0";
    if (pos_ < text_.size()) {
      const std::string_view rest = text_.substr(pos_);
      if (rest.front() == ',') {
        return "the program reads no further than the comma (a decimal point is \".\")";
      }
      return "the program would not read \"" + std::string(rest) + "\"";
    }
    return {};
  }

 private:
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool numberCharacter() const { return isAsciiDigit(peek()) || peek() == '.'; }

  void skipBlanks() {
    while (pos_ < text_.size() && kBlanks.contains(text_[pos_])) ++pos_;
  }

  // Digits with at most one point; blanks after it skipped. A blank
  // between digits is refused: the program would join them.
  std::string number() {
    const size_t start = pos_;
    bool point = false;
    while (numberCharacter() && !(peek() == '.' && point)) {
      point = point || peek() == '.';
      digits_ = digits_ || peek() != '.';
      ++pos_;
    }
    const size_t end = pos_;
    skipBlanks();
    if (end > start && pos_ > end && numberCharacter()) {
      return "a blank inside a number, which the program would read as if it were not there";
    }
    return {};
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool digits_ = false;
};

// The reading the compass parser uses: what comes before a ";".
std::string_view firstReading(std::string_view text) {
  const size_t semicolon = text.find(';');
  return semicolon == std::string_view::npos || semicolon == 0 ? text : text.substr(0, semicolon);
}

std::string quadrantProblem(std::string_view text) {
  if (text.size() < 3) return {};  // a lone letter, or two with the angle 45
  const std::string_view angle = text.substr(1, text.size() - 2);
  std::string why = ReadingScan(angle).problem(false, true);
  if (!why.empty()) return why;
  SilentDiagnostics unheard;
  if (parseReading(angle, 60, unheard) > 90) {
    return "a quadrant bearing's angle is at most 90 degrees";
  }
  return {};
}

}  // namespace

std::string misreading(std::string_view text, ReadingKind kind,
                       const InstrumentSettings& settings) {
  if (kind != ReadingKind::kCompass) {
    // An empty tape or inclination is 0, as at S.
    return text.empty() ? std::string() : ReadingScan(text).problem(true, true);
  }
  const std::string_view reading = firstReading(text);
  switch (compassNotation(settings.QZ)) {
    case CompassNotation::kQuadrant:
      return quadrantProblem(reading);
    case CompassNotation::kGradians:
      return ReadingScan(reading).problem(true, false);
    case CompassNotation::kAzimuth:
      break;
  }
  return ReadingScan(reading).problem(true, true);
}

}  // namespace travero
