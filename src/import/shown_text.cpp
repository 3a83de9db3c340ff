// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/shown_text.h"

#include <array>

namespace travero {

namespace {

// Turns bytes of unknown origin into a quoted text that can be printed. The loop in shownText
// takes one step per character: printable ASCII is copied, a sequence that sequenceLength accepts
// is copied whole, and otherwise a single byte is escaped and the scan resumes at the next one. A
// broken sequence thus costs one escaped byte at a time and never swallows the readable text after
// it.
bool isControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

// The length of the well-formed UTF-8 sequence at text[i] (of more than
// one byte), or 0. The C1 controls (U+0080 to U+009F) count as none: a
// terminal may act on them.
size_t sequenceLength(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  // The smallest code point accepted at this length; a smaller one is an overlong form or, with
  // two bytes, a C1 control.
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    least = 0xA0;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    least = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  char32_t c = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  // C2 85 decodes to 0x85, below 0xA0, so it is shown as \xC2\x85.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

void appendEscaped(std::string& out, unsigned char c) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  switch (c) {
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\n':
      out += "\\n";
      return;
    default:
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
  }
}

}  // namespace

std::string shownText(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80 && !isControl(c)) {
      out += static_cast<char>(c);
      ++i;
    } else if (const size_t length = c >= 0x80 ? sequenceLength(text, i) : 0; length > 0) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      appendEscaped(out, c);
      ++i;
    }
  }
  out += '"';
  return out;
}

bool holdsControl(std::string_view text) {
  for (char c : text) {
    if (isControl(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

}  // namespace travero
