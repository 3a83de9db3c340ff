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

void appendCsvField(std::string& out, std::string_view utf8) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // A formula starts with its sign, not a blank: the mark put before it
  // moves no blank from the field's edge.
  const bool quote = utf8.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!utf8.empty() && (blank(utf8.front()) || blank(utf8.back())));
  if (quote) out += '"';
  if (formulaLike(utf8)) out += '\'';
  if (!quote) {
    out += utf8;
    return;
  }
  for (size_t at = 0;;) {
    const size_t mark = utf8.find('"', at);
    out.append(utf8.substr(at, mark == std::string_view::npos ? mark : mark + 1 - at));
    if (mark == std::string_view::npos) break;
    out += '"';
    at = mark + 1;
  }
  out += '"';
}

std::string csvField(std::string_view utf8) {
  std::string out;
  appendCsvField(out, utf8);
  return out;
}

}  // namespace travero
