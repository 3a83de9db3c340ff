// SPDX-License-Identifier: GPL-2.0-or-later
// The display on a terminal: the screen model mirrored with ANSI/VT
// sequences. Only cells that changed since the last present are sent; a
// terminal smaller than 80 by 25 shows what fits, with the cursor's row.
// Each cell takes one terminal column: a wide character or a combining mark
// is shown as U+FFFD.
#pragma once

#include <locale.h>

#include <array>
#include <string>

#include "platform/console_devices.h"

namespace travero {

class AnsiDisplay : public DisplayDevice {
 public:
  explicit AnsiDisplay(int fd);
  ~AnsiDisplay() override;
  AnsiDisplay(const AnsiDisplay&) = delete;
  AnsiDisplay& operator=(const AnsiDisplay&) = delete;
  void present(const TextScreen& screen) override;
  void bell() override;
  void setCursorShape(CursorShape shape) override;
  void finish(TextScreen& screen) override;
  void redraw(const TextScreen& screen) override;

  // Forget what the terminal shows, so the next present redraws it all
  // (after something else, such as a picture, was drawn there).
  void invalidate() { started_ = false; }

 private:
  void send(const std::string& bytes);
  // The UTF-8 of a cell as the terminal is sent it: always one column wide.
  std::string cellBytes(char32_t c) const;

  int fd_;
  locale_t utf8_;  // for the terminal's column widths; null when unknown
  CursorShape shape_ = CursorShape::kUnderline;  // set again with the modes
  bool started_ = false;
  bool finished_ = false;
  int shownRows_ = 0;
  int shownColumns_ = 0;
  int shownFirstRow_ = 1;
  std::array<std::array<char32_t, TextScreen::kColumns>, TextScreen::kRows> shown_{};
};

}  // namespace travero
