// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/csv_text.h"

#include "core/number_scanner.h"

namespace travero {

namespace {

// A text a spreadsheet would read as a formula: not a number, and its
// first character one that starts a formula.
bool formulaLike(std::string_view text) {
  if (text.empty() || std::string_view("=+-@").find(text.front()) == std::string_view::npos) {
    return false;
  }
  const ScannedNumber number = scanNumber(text, kLinePromptNumbers);
  return !(number.found && number.used == text.size());
}

}  // namespace

std::string csvField(std::string_view utf8) {
  std::string text;
  if (formulaLike(utf8)) text += '\'';
  text += utf8;
  bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
               (!text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                                  text.back() == ' ' || text.back() == '\t'));
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace travero
