// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/line_editor.h"

#include <algorithm>

#include "platform/console.h"

namespace travero {

namespace {

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t cellCount(std::string_view text) {
  return decodeForScreen(text).size();
}

}  // namespace

void TypedLine::add(std::string_view bytes) {
  if (cut_) return;
  const size_t room = kLongestLine - text_.size();
  if (bytes.size() <= room) {
    text_.append(bytes);
    return;
  }
  text_.append(bytes.substr(0, room));
  cut_ = true;
  if (!isContinuationByte(bytes[room])) return;
  // A character split by the limit: a lead byte kept with fewer of its
  // continuation bytes than it announces.
  size_t lead = text_.size();
  while (lead > 0 && text_.size() - lead < 3 && isContinuationByte(text_[lead - 1])) --lead;
  if (lead == 0) return;
  const auto first = static_cast<unsigned char>(text_[lead - 1]);
  const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  if (text_.size() - (lead - 1) < length) text_.resize(lead - 1);
}

LineEditor::LineEditor(TextScreen& screen, EscapeKey escape)
    : screen_(screen), escape_(escape), startColumn_(screen.column()), startRow_(screen.row()) {}

LineEditor::Step LineEditor::key(const std::string& key) {
  if (ended_) return escaped_ ? Step::kEscaped : Step::kEntered;
  if (key == keys::kEnter) {
    endLine();
    return Step::kEntered;
  }
  if (key == keys::kEscape) {
    clear();
    draw();
    if (escape_ == EscapeKey::kClearsLine) return Step::kEditing;
    escaped_ = true;
    endLine();
    return Step::kEscaped;
  }
  if (key == "\b" || key == "\x7f") {
    eraseBefore();
  } else if (key == keys::kDelete) {
    eraseAt();
  } else if (key == keys::kLeft) {
    moveLeft();
  } else if (key == keys::kRight) {
    moveRight();
  } else if (key == keys::kHome) {
    moveHome();
  } else if (key == keys::kEnd) {
    moveEnd();
  } else if (!holdsControlCharacter(key) && text_.size() + key.size() > kLongestLine) {
    return Step::kRefused;
  } else if (!insert(key)) {
    return Step::kEditing;  // other special keys and control keys type nothing
  }
  draw();
  return Step::kEditing;
}

bool LineEditor::insert(std::string_view character) {
  if (character.empty() || holdsControlCharacter(character) ||
      text_.size() + character.size() > kLongestLine) {
    return false;
  }
  text_.insert(cursor_, character);
  cursor_ += character.size();
  return true;
}

void LineEditor::eraseBefore() {
  if (cursor_ == 0) return;
  const size_t from = previousCharacter(cursor_);
  text_.erase(from, cursor_ - from);
  cursor_ = from;
}

void LineEditor::eraseAt() {
  if (cursor_ < text_.size()) text_.erase(cursor_, nextCharacter(cursor_) - cursor_);
}

void LineEditor::moveLeft() {
  cursor_ = previousCharacter(cursor_);
}

void LineEditor::moveRight() {
  cursor_ = nextCharacter(cursor_);
}

void LineEditor::moveHome() {
  cursor_ = 0;
}

void LineEditor::moveEnd() {
  cursor_ = text_.size();
}

void LineEditor::clear() {
  text_.clear();
  cursor_ = 0;
}

// With 80 columns, start column 75 and offset 10 give p = 84: one row below the start, column 5.
std::pair<int, int> LineEditor::place(size_t offset) {
  constexpr int kWidth = TextScreen::kColumns;
  const int p = startColumn_ - 1 + static_cast<int>(offset);
  while (startRow_ + p / kWidth > TextScreen::kRows) {
    screen_.locate(TextScreen::kRows, 1);
    screen_.newLine();
    --startRow_;
  }
  return {startRow_ + p / kWidth, p % kWidth + 1};
}

void LineEditor::draw() {
  std::u32string cells = decodeForScreen(text_);
  const size_t total = std::max(cells.size(), shown_.size());
  place(total);  // scroll once for the whole line, before any cell is put
  // The cells before the first change stand on the screen already (a scroll
  // moves them with their rows), so that typing at the end of a long line
  // puts one cell, not the whole line again.
  size_t same = 0;
  while (same < cells.size() && same < shown_.size() && cells[same] == shown_[same]) ++same;
  for (size_t i = same; i < total; ++i) {
    auto [r, c] = place(i);
    screen_.putCell(r, c, i < cells.size() ? cells[i] : U' ');
  }
  shown_ = std::move(cells);
  const size_t cursorCell = cursor_ == text_.size()
                                ? shown_.size()
                                : cellCount(std::string_view(text_).substr(0, cursor_));
  auto [r, c] = place(cursorCell);
  screen_.locate(r, c);
}

void LineEditor::endLine() {
  ended_ = true;
  // Enter may come in mid-line; the line end must follow the last cell, not the editing cursor.
  cursor_ = text_.size();
  draw();
  const size_t cells = cellCount(text_);
  if (cells > 0 && (startColumn_ - 1 + cells) % TextScreen::kColumns == 0) {
    // The line filled its last row: that row's end is the line end.
    auto [r, c] = place(cells - 1);
    screen_.locate(r, c);
    screen_.printChar(decodeForScreen(text_).back());
  }
  screen_.newLine();
}

// From offset 2 behind a two-byte character this steps to 1, a continuation byte, then stops at 0,
// the lead byte. At 0 it stays there.
size_t LineEditor::previousCharacter(size_t pos) const {
  while (pos > 0) {
    --pos;
    if (!isContinuationByte(text_[pos])) break;
  }
  return pos;
}

size_t LineEditor::nextCharacter(size_t pos) const {
  if (pos < text_.size()) ++pos;
  while (pos < text_.size() && isContinuationByte(text_[pos])) ++pos;
  return pos;
}

}  // namespace travero
