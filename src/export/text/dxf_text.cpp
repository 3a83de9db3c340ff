// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/dxf_text.h"

#include <array>
#include <cstdio>

#include "export/text/text_encoding.h"

namespace travero {

namespace {

void appendUnit(std::string& out, unsigned unit) {
  std::array<char, 12> escape{};
  std::snprintf(escape.data(), escape.size(), "\\U+%04X", unit);
  out += escape.data();
}

// Each character of `utf8` as the DXF text that stands for it.
std::vector<std::string> escapedCharacters(std::string_view utf8, DxfTextUse use) {
  std::u32string text = decodeUtf8(utf8);
  std::vector<std::string> pieces;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    std::string piece;
    if (c == U'%' && use == DxfTextUse::kDrawn) {
      bool run = (i > 0 && text[i - 1] == U'%') || (i + 1 < text.size() && text[i + 1] == U'%');
      piece = run ? "%%%" : "%";
    } else if (c == U'^') {
      piece = "^ ";
    } else if (isControlCharacter(c)) {
      appendUnit(piece, 0xFFFD);
    } else if (c < 0x7F) {
      piece = std::string(1, static_cast<char>(c));
    } else if (c < 0x10000) {
      appendUnit(piece, static_cast<unsigned>(c));
    } else {
      char32_t v = c - 0x10000;
      appendUnit(piece, static_cast<unsigned>(0xD800 + (v >> 10)));
      appendUnit(piece, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace

std::string dxfText(std::string_view utf8, DxfTextUse use) {
  std::string out;
  for (const std::string& piece : escapedCharacters(utf8, use)) out += piece;
  return out;
}

std::vector<std::string> dxfTextPieces(std::string_view utf8, size_t limit, DxfTextUse use) {
  std::vector<std::string> pieces(1);
  for (const std::string& piece : escapedCharacters(utf8, use)) {
    if (pieces.back().size() + piece.size() > limit) pieces.emplace_back();
    pieces.back() += piece;
  }
  return pieces;
}

}  // namespace travero
