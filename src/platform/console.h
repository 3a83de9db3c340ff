// SPDX-License-Identifier: GPL-2.0-or-later
// The text console every dialogue talks to: the screen model, a keyboard and
// a display kept in step with the model. Command code prints and reads only
// through it.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/console_devices.h"
#include "platform/line_editor.h"
#include "platform/text_screen.h"

namespace travero {

// The one exception of the program: the keys have ended. That can happen in
// the middle of any dialogue (the input reaches its end or breaks, or a
// stop signal is noted), no dialogue can go on without keys, and
// none has anything of its own to do about it: the run is over. So rather
// than a check after every key in every command, the console throws this,
// and only the top of the program (runProgram) catches it: it finishes the
// display, saves the table where that is the rule, and returns the exit
// status. Commands therefore keep the program state whole between keys, and
// what they hold open is released on the way up (an unfinished save leaves
// no file behind). Tests catch it where their keys run out.
class InputEnded : public std::exception {
 public:
  InputEnded(KeysEnded why, bool scripted);
  const KeysEnded& why() const { return why_; }
  // True when the keys came from a script rather than a person at a terminal.
  bool scripted() const { return scripted_; }
  // "end of input", "hang-up", "terminated", "interrupted", "quit signal",
  // or why the keys cannot be read.
  const char* what() const noexcept override { return message_.c_str(); }
  // 1, or 128 and the signal for a stop, as a shell tells a killed process.
  int exitStatus() const;

 private:
  KeysEnded why_;
  bool scripted_;
  std::string message_;
};

class Console {
 public:
  // None is owned; all must outlive the console. When the keyboard has no
  // more keys, readKey and readLine throw InputEnded.
  Console(TextScreen& screen, KeyboardDevice& keyboard, DisplayDevice& display);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }

  void print(std::string_view text) { screen_.print(text); }
  void printLine(std::string_view text = {}) {
    screen_.print(text);
    screen_.newLine();
  }
  void newLine() { screen_.newLine(); }
  void clear() { screen_.clear(); }
  void locate(int row, int column) { screen_.locate(row, column); }
  int column() const { return screen_.column(); }
  int row() const { return screen_.row(); }
  void tab(int column) { screen_.tab(column); }
  void zone() { screen_.zone(); }
  void bell();
  void setCursorShape(CursorShape shape);

  // Waits for one key, nothing echoed.
  std::string readKey();
  // Reads one line with echo and ends it with a line end. From a script the
  // bytes up to the line end, as typed. At a terminal the line editor, where
  // Escape clears the line or, with kEndsLine, ends it with the answer
  // keys::kEscape (what a script's line holding the Escape byte gives).
  std::string readLine(EscapeKey escape = EscapeKey::kClearsLine);
  // True when the keys come from a script.
  bool scripted() const { return keyboard_.scripted(); }

  // Shows the screen as it stands (done before every wait for a key).
  void present() { display_.present(screen_); }
  // Ends the session with the display: the remaining rows are shown or
  // recorded, and a terminal is given back in the modes it was found in.
  void finish();

 private:
  EditedLine editLine(EscapeKey escape);
  [[noreturn]] void inputEnded();

  KeyboardDevice& keyboard_;
  DisplayDevice& display_;
  TextScreen& screen_;
};

// Key values of keys without a character, as the keyboard delivers them.
namespace keys {
inline const std::string kEnter = "\r";
inline const std::string kEscape = "\x1b";
inline const std::string kLeft = std::string("\0K", 2);
inline const std::string kRight = std::string("\0M", 2);
inline const std::string kUp = std::string("\0H", 2);
inline const std::string kDown = std::string("\0P", 2);
inline const std::string kHome = std::string("\0G", 2);
inline const std::string kEnd = std::string("\0O", 2);
inline const std::string kDelete = std::string("\0S", 2);
}  // namespace keys

}  // namespace travero
