// SPDX-License-Identifier: GPL-2.0-or-later
// The line editor of a line prompt at a terminal. It edits one line of text
// drawn into the screen model from where the cursor stood when the line
// began: printable characters go in at the cursor, Backspace and Delete
// take one character out, Left, Right, Home and End move. No control
// character ever becomes part of the line. Escape clears the line, or ends
// it where the prompt gives Escape a meaning of its own. A line longer than
// the rows left wraps like printed text, and the screen scrolls to keep the
// cursor on it. A line holds at most kLongestLine bytes: a character more is
// refused, and the console sounds the bell. The text is bytes; the editor
// moves over whole UTF-8 characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text_screen.h"

namespace travero {

// The most bytes a typed line holds: far more than any answer needs, and
// far fewer than a survey file's reader takes on one line.
inline constexpr size_t kLongestLine = size_t{16} * 1024;

// A line typed in a script, kept as the line editor keeps what is typed at
// a terminal: at most kLongestLine bytes. The bytes past them are dropped,
// and so is a UTF-8 character that the limit would split, so that a line
// cut short is still text of the same encoding.
class TypedLine {
 public:
  void add(std::string_view bytes);
  // Whether bytes were dropped.
  bool cut() const { return cut_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool cut_ = false;
};

// What Escape does at a line prompt.
enum class EscapeKey {
  kClearsLine,  // takes back what was typed; the line goes on
  kEndsLine,    // ends the line at once, as an answer of its own
};

// The outcome of editing one line.
struct EditedLine {
  std::string text;      // as typed; empty when Escape ended the line
  bool escaped = false;  // a lone Escape ended the line
};

class LineEditor {
 public:
  // What a key did. kRefused: a character that would make the line longer
  // than kLongestLine, not taken; the line goes on.
  enum class Step { kEditing, kRefused, kEntered, kEscaped };

  // Edits on `screen` (not owned; must outlive the editor) from its cursor.
  LineEditor(TextScreen& screen, EscapeKey escape);

  // Takes one key as the keyboard delivers it and draws the result. After
  // kEntered or kEscaped the line has ended (its line end is on the screen)
  // and result() holds the answer; later keys are not taken.
  Step key(const std::string& key);
  EditedLine result() const { return {escaped_ ? std::string() : text_, escaped_}; }

  // The edits the keys stand for. They change the text only; draw() shows
  // them. insert() takes one character, or refuses it (false) when it holds
  // a control character (C0, DEL or C1) or would make the line too long.
  bool insert(std::string_view character);
  void eraseBefore();  // Backspace
  void eraseAt();      // Delete
  void moveLeft();
  void moveRight();
  void moveHome();
  void moveEnd();
  void clear();

  const std::string& text() const { return text_; }
  // The cursor as a byte offset into text().
  size_t cursor() const { return cursor_; }

  // Brings the screen up to date: the line's cells, blanks where a longer
  // line stood before, the screen cursor at the editing cursor.
  void draw();

 private:
  // The screen position of the line's cell `offset`, scrolling the screen
  // first when that cell would lie below its last row.
  std::pair<int, int> place(size_t offset);
  // Ends the line on the screen: the text drawn whole and a line end, which
  // a line that exactly fills its last row does not repeat.
  void endLine();
  size_t previousCharacter(size_t pos) const;
  size_t nextCharacter(size_t pos) const;

  TextScreen& screen_;
  EscapeKey escape_;
  int startColumn_;
  int startRow_;
  std::string text_;
  size_t cursor_ = 0;
  std::u32string shown_;  // the line's cells as last drawn
  bool ended_ = false;
  bool escaped_ = false;
};

}  // namespace travero
