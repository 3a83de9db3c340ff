// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/xml_text.h"

#include "export/text/text_encoding.h"

namespace travero {

// Escapes in one pass: plainRunEnd finds the stretch that can be copied whole, and nextCharacter
// reads what stopped it, which goes out as an entity, as U+FFFD or as itself.
void appendXmlText(std::string& out, std::string_view utf8) {
  constexpr std::string_view kEntities = "&<>\"'";
  for (size_t i = 0; i < utf8.size();) {
    const size_t plain = plainRunEnd(utf8, i, kEntities);
    out.append(utf8.substr(i, plain - i));
    i = plain;
    if (i == utf8.size()) break;
    char32_t c = nextCharacter(utf8, i);
    switch (c) {
      case U'&':
        out += "&amp;";
        break;
      case U'<':
        out += "&lt;";
        break;
      case U'>':
        out += "&gt;";
        break;
      case U'"':
        out += "&quot;";
        break;
      case U'\'':
        out += "&apos;";
        break;
      default:
        // Characters beyond ASCII stop the plain run too, so an ordinary "é" comes through here
        // and is written back unchanged.
        if (isControlCharacter(c) || c == 0xFFFE || c == 0xFFFF) c = U'\uFFFD';
        appendUtf8(out, c);
    }
  }
}

std::string xmlText(std::string_view utf8) {
  std::string out;
  appendXmlText(out, utf8);
  return out;
}

}  // namespace travero
