// The display on a terminal: the screen model mirrored with ANSI/VT
// sequences. Only cells that changed since the last present are sent; a
// terminal smaller than 80 by 25 shows what fits, with the cursor's row.
#pragma once

#include <array>
#include <string>

#include "platform/console_devices.h"

namespace travero {

class AnsiDisplay : public DisplayDevice {
 public:
  explicit AnsiDisplay(int fd) : fd_(fd) {}
  void present(const TextScreen& screen) override;
  void bell() override;
  void setCursorShape(CursorShape shape) override;
  void finish(TextScreen& screen) override;

  // Forget what the terminal shows, so the next present redraws it all
  // (after something else, such as a picture, was drawn there).
  void invalidate() { started_ = false; }

 private:
  void send(const std::string& bytes);

  int fd_;
  bool started_ = false;
  bool finished_ = false;
  int shownRows_ = 0;
  int shownColumns_ = 0;
  int shownFirstRow_ = 1;
  std::array<std::array<char32_t, TextScreen::kColumns>, TextScreen::kRows> shown_{};
};

}  // namespace travero
