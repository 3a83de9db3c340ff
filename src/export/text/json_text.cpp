// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/json_text.h"

#include "export/text/text_encoding.h"

namespace travero {

void appendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (size_t i = 0; i < utf8.size();) {
    // Runs that need no escape are copied in one go; only the character that ends a run is looked
    // at singly.
    const size_t plain = plainRunEnd(utf8, i, "\"\\");
    out.append(utf8.substr(i, plain - i));
    i = plain;
    if (i == utf8.size()) break;
    const char32_t c = nextCharacter(utf8, i);
    if (c == U'"' || c == U'\\') out += '\\';
    // A quote or backslash follows its added backslash here unchanged.
    appendUtf8(out, isControlCharacter(c) ? U'\uFFFD' : c);
  }
  out += '"';
}

std::string jsonString(std::string_view utf8) {
  std::string out;
  appendJsonString(out, utf8);
  return out;
}

}  // namespace travero
