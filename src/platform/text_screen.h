// SPDX-License-Identifier: GPL-2.0-or-later
// The 80 by 25 text screen: the one truth of what the console shows.
//
// Rows and columns are 1-based. Printing wraps at column 80; a line of
// exactly 80 characters followed by a line end takes one row. A line end on
// the bottom row scrolls the screen up. An observer learns of every row that
// leaves the screen (scrolled off the top, or cleared) so that a transcript
// can be written from the screen's history.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace travero {

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kZoneWidth = 14;

  // Told of rows as they leave the screen. `row` is UTF-8, trailing blanks
  // dropped, with one BEL byte in front for every bell sounded on it.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void rowLeft(const std::string& row) = 0;
    // The screen was cleared, after the rows it held were reported.
    virtual void cleared() = 0;
  };

  TextScreen();

  // Not owned; may be null. Must outlive the screen or be reset first.
  void setObserver(Observer* observer) { observer_ = observer; }

  // Shows UTF-8 text from the cursor on. Control characters and bytes that
  // are not UTF-8 are shown as harmless stand-ins, never interpreted.
  void print(std::string_view utf8);
  void printChar(char32_t c);
  void newLine();
  void clear();
  void locate(int row, int column);
  // Tab to `column` of this line, or of the next when already beyond it.
  void tab(int column);
  // The zone separator: on to the next multiple of 14 columns.
  void zone();
  // Writes one cell without moving the cursor (for the line editor).
  void putCell(int row, int column, char32_t c);
  // Notes a bell on the cursor's row.
  void markBell();

  int row() const { return row_; }
  int column() const { return column_; }
  char32_t cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  // The row as shown, UTF-8, trailing blanks dropped, without bell marks.
  std::string rowText(int row) const;
  // Grows by one every time the screen scrolls; lets an editor follow a line.
  long scrollCount() const { return scrolls_; }
  // Reports the rows still on screen, down to the last written one.
  void reportRemainingRows();

 private:
  void scrollUp();
  void reportRows(int lastRow);
  int lastWrittenRow() const;

  std::array<std::array<char32_t, kColumns>, kRows> cells_{};
  std::array<int, kRows> bells_{};
  int row_ = 1;
  int column_ = 1;
  // Set when a character filled column 80; the next line end is absorbed.
  bool wrapped_ = false;
  long scrolls_ = 0;
  Observer* observer_ = nullptr;
};

// UTF-8 helpers shared by the screen and the display devices (encodeUtf8
// is in platform/utf8.h).
// Decodes text byte for byte into what a screen cell shows.
std::u32string decodeForScreen(std::string_view bytes);
// True when `text` holds a control character: a byte below 32, DEL, or a
// C1 control (U+0080 to U+009F) in UTF-8.
bool holdsControlCharacter(std::string_view text);

}  // namespace travero
