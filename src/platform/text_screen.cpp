// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/text_screen.h"

#include "platform/utf8.h"

namespace travero {

namespace {

// A control character is shown as its Unicode control picture, so that no
// typed or loaded text can steer the terminal.
char32_t harmless(char32_t c) {
  // ESC, 0x1B, becomes U+241B. DEL has its picture outside that run, and the C1 controls have
  // none, so they become the replacement character.
  if (c < 0x20) return 0x2400 + c;
  if (c == 0x7F) return 0x2421;
  if (c >= 0x80 && c < 0xA0) return 0xFFFD;
  return c;
}

}  // namespace

std::u32string decodeForScreen(std::string_view bytes) {
  std::u32string out;
  size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      c = b & 0x07;
    } else {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // The last continuation byte must lie inside the text, so the loop below cannot read past its
    // end.
    bool ok = i + static_cast<size_t>(extra) < bytes.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) {
        ok = false;
      } else {
        c = (c << 6) | (next & 0x3F);
      }
    }
    // Refuses truncated sequences, surrogates, values beyond Unicode, and ASCII in a longer form:
    // C1 81 would decode to 0x41. Only the lead byte is skipped, so E2 followed by A shows a
    // replacement and then the A.
    if (!ok || (extra > 0 && c < 0x80) || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    out += harmless(c);
    i += 1 + extra;
  }
  return out;
}

bool holdsControlCharacter(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7F) return true;
    // U+0080 to U+009F are the two bytes C2 80 to C2 9F.
    if (b == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next < 0xA0) return true;
    }
  }
  return false;
}

TextScreen::TextScreen() {
  // The cells start as U+0000, which rowText would not drop as a trailing blank.
  for (auto& r : cells_) r.fill(U' ');
}

void TextScreen::print(std::string_view utf8) {
  for (char32_t c : decodeForScreen(utf8)) printChar(c);
}

void TextScreen::printChar(char32_t c) {
  cells_[row_ - 1][column_ - 1] = harmless(c);
  // Must be cleared before newLine below, which would otherwise absorb the wrap and stay on the
  // row.
  wrapped_ = false;
  if (column_ < kColumns) {
    ++column_;
    return;
  }
  newLine();
  // Set after newLine has moved the cursor, so that the caller's own line end after 80 characters
  // adds no empty row.
  wrapped_ = true;
}

void TextScreen::newLine() {
  if (wrapped_) {
    wrapped_ = false;
    return;
  }
  column_ = 1;
  if (row_ < kRows) {
    ++row_;
  } else {
    scrollUp();
  }
}

void TextScreen::scrollUp() {
  // The top row is reported before the copying below overwrites it.
  if (observer_ != nullptr) {
    std::string first(static_cast<size_t>(bells_[0]), '\a');
    observer_->rowLeft(first + rowText(1));
  }
  for (int r = 1; r < kRows; ++r) {
    cells_[r - 1] = cells_[r];
    bells_[r - 1] = bells_[r];
  }
  cells_[kRows - 1].fill(U' ');
  bells_[kRows - 1] = 0;
  ++scrolls_;
}

// A row with only a bell counts as written. 0 means there is nothing to report, and reportRows
// then does nothing.
int TextScreen::lastWrittenRow() const {
  for (int r = kRows; r >= 1; --r) {
    if (bells_[r - 1] > 0 || !rowText(r).empty()) return r;
  }
  return 0;
}

void TextScreen::reportRows(int lastRow) {
  if (observer_ == nullptr) return;
  for (int r = 1; r <= lastRow; ++r) {
    observer_->rowLeft(std::string(static_cast<size_t>(bells_[r - 1]), '\a') + rowText(r));
  }
}

void TextScreen::reportRemainingRows() {
  reportRows(lastWrittenRow());
}

void TextScreen::clear() {
  // The observer needs the rows before they are blanked, and cleared() after them.
  reportRows(lastWrittenRow());
  if (observer_ != nullptr) observer_->cleared();
  for (auto& r : cells_) r.fill(U' ');
  bells_.fill(0);
  row_ = 1;
  column_ = 1;
  wrapped_ = false;
}

void TextScreen::locate(int row, int column) {
  // Positions off the screen are pulled to its nearest edge, while putCell ignores them.
  row_ = row < 1 ? 1 : (row > kRows ? kRows : row);
  column_ = column < 1 ? 1 : (column > kColumns ? kColumns : column);
  wrapped_ = false;
}

void TextScreen::tab(int column) {
  if (column < 1) column = 1;
  if (column > kColumns) column = kColumns;
  if (column_ > column) newLine();
  // Even a tab that prints nothing ends the wrap state, so the next line end moves down. The
  // target is at most 80, so the loop stops before filling that column.
  wrapped_ = false;
  while (column_ < column) printChar(U' ');
}

void TextScreen::zone() {
  // Columns 1 to 14 lead to 15. From column 71 the next zone would be 85, past the edge, so the
  // cursor goes to a new line.
  int next = ((column_ - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  if (next > kColumns) {
    newLine();
    return;
  }
  while (column_ < next) printChar(U' ');
}

void TextScreen::putCell(int row, int column, char32_t c) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  cells_[row - 1][column - 1] = harmless(c);
}

void TextScreen::markBell() {
  // The count belongs to the row and moves up with it in scrollUp.
  ++bells_[row_ - 1];
}

std::string TextScreen::rowText(int row) const {
  const auto& cells = cells_[row - 1];
  int end = kColumns;
  while (end > 0 && cells[end - 1] == U' ') --end;
  std::string out;
  for (int c = 0; c < end; ++c) out += encodeUtf8(cells[c]);
  return out;
}

}  // namespace travero
