// The text console every dialogue talks to: the screen model, a keyboard and
// a display kept in step with the model. Command code prints and reads only
// through it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/console_devices.h"
#include "platform/text_screen.h"

namespace travero {

class Console {
 public:
  // None is owned; all must outlive the console. `endOfInput` is called when
  // the keyboard has no more keys; it must not return (the real program
  // exits, tests throw).
  Console(TextScreen& screen, KeyboardDevice& keyboard, DisplayDevice& display,
          std::function<void()> endOfInput);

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
  // bytes up to the line end, as typed; at a terminal a small line editor.
  std::string readLine();

  // Shows the screen as it stands (done before every wait for a key).
  void present() { display_.present(screen_); }
  // Ends the session with the display: the remaining rows are shown or recorded.
  void finish() { display_.finish(screen_); }

 private:
  std::string editLine();
  [[noreturn]] void inputEnded();

  KeyboardDevice& keyboard_;
  DisplayDevice& display_;
  std::function<void()> endOfInput_;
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
