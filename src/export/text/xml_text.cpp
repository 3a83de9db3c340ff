// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/xml_text.h"

#include "export/text/text_encoding.h"

namespace travero {

std::string xmlText(std::string_view utf8) {
  std::string out;
  for (char32_t c : decodeUtf8(utf8)) {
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
        if (isControlCharacter(c) || c == 0xFFFE || c == 0xFFFF) c = U'\uFFFD';
        appendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace travero
