// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/json_text.h"

#include "export/text/text_encoding.h"

namespace travero {

std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char32_t c : decodeUtf8(utf8)) {
    if (c == U'"' || c == U'\\') out += '\\';
    appendUtf8(out, isControlCharacter(c) ? U'\uFFFD' : c);
  }
  out += '"';
  return out;
}

}  // namespace travero
