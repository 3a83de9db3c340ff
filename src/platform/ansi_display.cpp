#include "platform/ansi_display.h"

#include <unistd.h>

#include <cerrno>

namespace travero {

void AnsiDisplay::send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that went away: nothing more to show
    done += static_cast<size_t>(n);
  }
}

void AnsiDisplay::present(const TextScreen& screen) {
  std::string out;
  if (!started_) {
    // No autowrap, so that writing column 80 of row 25 never scrolls.
    out += "\x1b[?7l\x1b[r\x1b[2J\x1b[4 q";
    for (auto& row : shown_) row.fill(U' ');
    started_ = true;
  }
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    int c = 1;
    while (c <= TextScreen::kColumns) {
      if (screen.cell(r, c) == shown_[r - 1][c - 1]) {
        ++c;
        continue;
      }
      out += "\x1b[" + std::to_string(r) + ";" + std::to_string(c) + "H";
      while (c <= TextScreen::kColumns && screen.cell(r, c) != shown_[r - 1][c - 1]) {
        out += encodeUtf8(screen.cell(r, c));
        shown_[r - 1][c - 1] = screen.cell(r, c);
        ++c;
      }
    }
  }
  out += "\x1b[" + std::to_string(screen.row()) + ";" + std::to_string(screen.column()) + "H";
  send(out);
}

void AnsiDisplay::bell() {
  send("\a");
}

void AnsiDisplay::setCursorShape(CursorShape shape) {
  send(shape == CursorShape::kBlock ? "\x1b[2 q" : "\x1b[4 q");
}

void AnsiDisplay::finish(TextScreen& screen) {
  if (finished_) return;
  finished_ = true;
  // The terminal session restores the modes and leaves the cursor below.
  present(screen);
}

}  // namespace travero
