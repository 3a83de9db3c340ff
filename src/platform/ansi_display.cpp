// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ansi_display.h"

#include <sys/ioctl.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <cerrno>

#include "platform/descriptor_writes.h"
#include "platform/utf8.h"

namespace travero {

namespace {

const char* shapeSequence(CursorShape shape) {
  return shape == CursorShape::kBlock ? "\x1b[2 q" : "\x1b[4 q";
}

}  // namespace

AnsiDisplay::AnsiDisplay(int fd)
    : fd_(fd), utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {}

AnsiDisplay::~AnsiDisplay() {
  if (utf8_ != static_cast<locale_t>(nullptr)) freelocale(utf8_);
}

std::string AnsiDisplay::cellBytes(char32_t c) const {
  // A screen column is one character: a character the terminal would show
  // in two columns, or in none, would shift the rest of the row.
  if (c >= 0x80 && utf8_ != static_cast<locale_t>(nullptr)) {
    locale_t before = uselocale(utf8_);
    const int width = wcwidth(static_cast<wchar_t>(c));
    uselocale(before);
    if (width != 1) c = U'\uFFFD';
  }
  return encodeUtf8(c);
}

void AnsiDisplay::send(const std::string& bytes) {
  writeAll(fd_, bytes);  // a terminal that went away: nothing more to show
}

void AnsiDisplay::present(const TextScreen& screen) {
  // A terminal smaller than the screen shows as much of it as fits, scrolled
  // so that the cursor's row is in view; a resized one is drawn again.
  winsize size{};
  int rows = TextScreen::kRows;
  int columns = TextScreen::kColumns;
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = std::min<int>(rows, size.ws_row);
    columns = std::min<int>(columns, size.ws_col);
  }
  const int firstRow = std::max(1, screen.row() - rows + 1);
  if (rows != shownRows_ || columns != shownColumns_ || firstRow != shownFirstRow_) {
    started_ = false;
  }
  shownRows_ = rows;
  shownColumns_ = columns;
  shownFirstRow_ = firstRow;

  std::string out;
  if (!started_) {
    // No autowrap, so that writing the last column of the last row never scrolls.
    out += "\x1b[?7l\x1b[r\x1b[2J";
    out += shapeSequence(shape_);
    for (auto& row : shown_) row.fill(U' ');
    started_ = true;
  }
  for (int r = 1; r <= rows; ++r) {
    const int from = firstRow + r - 1;  // the screen row shown on terminal row r
    int c = 1;
    while (c <= columns) {
      if (screen.cell(from, c) == shown_[r - 1][c - 1]) {
        ++c;
        continue;
      }
      out += "\x1b[" + std::to_string(r) + ";" + std::to_string(c) + "H";
      while (c <= columns && screen.cell(from, c) != shown_[r - 1][c - 1]) {
        out += cellBytes(screen.cell(from, c));
        shown_[r - 1][c - 1] = screen.cell(from, c);
        ++c;
      }
    }
  }
  out += "\x1b[" + std::to_string(screen.row() - firstRow + 1) + ";" +
         std::to_string(std::min(screen.column(), columns)) + "H";
  send(out);
}

void AnsiDisplay::bell() {
  send("\a");
}

void AnsiDisplay::setCursorShape(CursorShape shape) {
  shape_ = shape;
  send(shapeSequence(shape));
}

void AnsiDisplay::redraw(const TextScreen& screen) {
  // Whatever the terminal shows now (a shell's lines, another size), the
  // modes, the whole screen and the cursor are sent again.
  invalidate();
  present(screen);
}

void AnsiDisplay::finish(TextScreen& screen) {
  if (finished_) return;
  finished_ = true;
  // The terminal session restores the modes and leaves the cursor below.
  present(screen);
}

}  // namespace travero
