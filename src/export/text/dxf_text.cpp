// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/dxf_text.h"

#include <array>
#include <cstdio>

#include "export/text/text_encoding.h"

namespace travero {

namespace {

void appendUnit(std::string& out, unsigned unit) {
  // Room for the three characters of the prefix, eight hex digits at most and the closing null.
  std::array<char, 12> escape{};
  std::snprintf(escape.data(), escape.size(), "\\U+%04X", unit);
  out += escape.data();
}

// Walks `utf8` a character at a time, knowing the characters on either side.
class Characters {
 public:
  explicit Characters(std::string_view utf8) : text_(utf8) {
    // Two reads, so that next_ is known from the start; at_ then stays one character ahead of
    // current_.
    current_ = read();
    next_ = read();
  }
  bool done() const { return current_ == kNone; }
  char32_t current() const { return current_; }
  char32_t previous() const { return previous_; }
  char32_t next() const { return next_; }
  void advance() {
    previous_ = current_;
    current_ = next_;
    next_ = read();
  }

 private:
  // Above the last Unicode code point, 0x10FFFF, so an absent neighbour never compares equal to a
  // percent sign.
  static constexpr char32_t kNone = 0xFFFFFFFF;
  char32_t read() { return at_ < text_.size() ? nextCharacter(text_, at_) : kNone; }

  std::string_view text_;
  size_t at_ = 0;
  char32_t previous_ = kNone;
  char32_t current_ = kNone;
  char32_t next_ = kNone;
};

// The DXF text that stands for the character `walk` is at, appended to `out`.
void appendEscaped(const Characters& walk, DxfTextUse use, std::string& out) {
  const char32_t c = walk.current();
  if (c == U'%' && use == DxfTextUse::kDrawn) {
    // A sign with a percent neighbour on either side is in a run: "%%" becomes six signs, while
    // the one in "50%" stays single.
    out += walk.previous() == U'%' || walk.next() == U'%' ? "%%%" : "%";
  } else if (c == U'^') {
    out += "^ ";
  } else if (isControlCharacter(c)) {
    appendUnit(out, 0xFFFD);
  } else if (c < 0x7F) {
    out += static_cast<char>(c);
  } else if (c < 0x10000) {
    appendUnit(out, static_cast<unsigned>(c));
  } else {
    // A character past 0xFFFF takes two UTF-16 units: for U+1F600, v is 0xF600, giving D83D and
    // DE00.
    const char32_t v = c - 0x10000;
    appendUnit(out, static_cast<unsigned>(0xD800 + (v >> 10)));
    appendUnit(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
  }
}

}  // namespace

std::string dxfText(std::string_view utf8, DxfTextUse use) {
  // Most names and remarks need no escape at all.
  if (plainRunEnd(utf8, 0, "%^") == utf8.size()) return std::string(utf8);
  std::string out;
  for (Characters walk(utf8); !walk.done(); walk.advance()) appendEscaped(walk, use, out);
  return out;
}

std::vector<std::string> dxfTextPieces(std::string_view utf8, size_t limit, DxfTextUse use) {
  // Starts with one piece, so empty text gives one empty string rather than no pieces.
  std::vector<std::string> pieces(1);
  std::string piece;
  // One walk covers the whole text, so a percent sign still sees its neighbour when the two land
  // in different pieces.
  for (Characters walk(utf8); !walk.done(); walk.advance()) {
    piece.clear();
    appendEscaped(walk, use, piece);
    // An escape moves whole to the next piece, a surrogate pair's 14 bytes included; a limit below
    // that could be exceeded.
    if (pieces.back().size() + piece.size() > limit) pieces.emplace_back();
    pieces.back() += piece;
  }
  return pieces;
}

}  // namespace travero
