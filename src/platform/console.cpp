#include "platform/console.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace travero {

Console::Console(TextScreen& screen, KeyboardDevice& keyboard, DisplayDevice& display,
                 std::function<void()> endOfInput)
    : keyboard_(keyboard), display_(display), endOfInput_(std::move(endOfInput)), screen_(screen) {}

void Console::bell() {
  screen_.markBell();
  display_.present(screen_);
  display_.bell();
}

void Console::setCursorShape(CursorShape shape) {
  display_.setCursorShape(shape);
}

std::string Console::readKey() {
  display_.present(screen_);
  std::optional<std::string> key = keyboard_.readKey();
  if (!key) inputEnded();
  return *key;
}

void Console::inputEnded() {
  if (endOfInput_) endOfInput_();
  std::exit(1);  // the handler must not return; never go on without input
}

std::string Console::readLine() {
  if (!keyboard_.scripted()) return editLine();
  display_.present(screen_);
  std::string line;
  const bool ended = keyboard_.readTypedLine(line);
  screen_.print(line);
  if (!ended) inputEnded();  // what came before the end stays on the screen
  screen_.newLine();
  return line;
}

// A small editor: printable keys insert at the cursor, Backspace and Delete
// remove, Left, Right, Home and End move. A lone Escape is handed back as the
// whole line, so that a dialogue can treat it as "leave". The line is drawn
// cell by cell; the screen scrolls only to keep the cursor on it.
std::string Console::editLine() {
  constexpr int kWidth = TextScreen::kColumns;
  const int startColumn = screen_.column();
  int startRow = screen_.row();
  std::string line;  // bytes; the editor moves over whole UTF-8 characters
  size_t cursor = 0;
  size_t shownCells = 0;

  auto cellsOf = [](std::string_view text) { return decodeForScreen(text); };
  auto place = [&](size_t cellOffset) {
    int p = startColumn - 1 + static_cast<int>(cellOffset);
    while (startRow + p / kWidth > TextScreen::kRows) {
      screen_.locate(TextScreen::kRows, 1);
      screen_.newLine();
      --startRow;
    }
    return std::pair<int, int>{startRow + p / kWidth, p % kWidth + 1};
  };
  auto redraw = [&] {
    std::u32string cells = cellsOf(line);
    size_t total = std::max(cells.size(), shownCells);
    place(total);
    for (size_t i = 0; i < total; ++i) {
      auto [r, c] = place(i);
      screen_.putCell(r, c, i < cells.size() ? cells[i] : U' ');
    }
    shownCells = cells.size();
    auto [r, c] = place(cellsOf(std::string_view(line).substr(0, cursor)).size());
    screen_.locate(r, c);
  };
  auto previousCharStart = [&](size_t pos) {
    while (pos > 0) {
      --pos;
      if ((static_cast<unsigned char>(line[pos]) & 0xC0) != 0x80) break;
    }
    return pos;
  };
  auto nextCharStart = [&](size_t pos) {
    if (pos < line.size()) ++pos;
    while (pos < line.size() && (static_cast<unsigned char>(line[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
  };

  for (;;) {
    std::string key = readKey();
    if (key == keys::kEnter) break;
    if (key == keys::kEscape && line.empty()) {
      line = key;
      break;
    }
    if (key == "\b" || key == "\x7f") {
      if (cursor > 0) {
        size_t from = previousCharStart(cursor);
        line.erase(from, cursor - from);
        cursor = from;
      }
    } else if (key == keys::kDelete) {
      if (cursor < line.size()) line.erase(cursor, nextCharStart(cursor) - cursor);
    } else if (key == keys::kLeft) {
      cursor = previousCharStart(cursor);
    } else if (key == keys::kRight) {
      cursor = nextCharStart(cursor);
    } else if (key == keys::kHome) {
      cursor = 0;
    } else if (key == keys::kEnd) {
      cursor = line.size();
    } else if (!key.empty() && static_cast<unsigned char>(key[0]) >= 0x20) {
      line.insert(cursor, key);
      cursor += key.size();
    } else {
      continue;  // control and other special keys are not typed into a line
    }
    redraw();
  }
  if (line == keys::kEscape) {
    screen_.newLine();
    return line;
  }
  cursor = line.size();
  redraw();
  std::u32string cells = cellsOf(line);
  if (!cells.empty() && (startColumn - 1 + cells.size()) % kWidth == 0) {
    // The line filled its last row: that row's end is the line end.
    auto [r, c] = place(cells.size() - 1);
    screen_.locate(r, c);
    screen_.printChar(cells.back());
  }
  screen_.newLine();
  return line;
}

}  // namespace travero
