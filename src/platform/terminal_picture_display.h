// SPDX-License-Identifier: GPL-2.0-or-later
// The display at a terminal, with the graphics screen shown as one sixel
// image where the terminal draws them. Text is left to the AnsiDisplay it
// wraps; while a picture is up the text screen is blank (the graphics screen
// cleared it) and the image is drawn over it, fitted into the 80 by 25 text
// area and centred there by whole cells.
//
// The first graphics screen decides for the run: the terminal is asked for
// its device attributes (and for its cell size when the system does not
// know it), waiting at most 200 ms; a reply that lists attribute 4 means
// sixel. No reply, another reply, or keys that do not come from the
// terminal mean braille. A cell size is believed from 1 to 255 pixels each
// way; the picture is at most 4 times 640 by 480.
#pragma once

#include <sys/ioctl.h>

#include <chrono>
#include <functional>
#include <optional>

#include "platform/ansi_display.h"
#include "platform/console_devices.h"
#include "platform/picture_display.h"
#include "platform/picture_pacing.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_query.h"

namespace travero {

enum class PictureMode { kAsk, kBraille, kSixel };

// TRAVERO_GRAPHICS: "braille" or "sixel" (in any case) forces one; unset
// or anything else asks the terminal.
PictureMode configuredPictureMode();

class TerminalPictureDisplay : public DisplayDevice, public PictureDisplay {
 public:
  using Clock = PicturePacing::Clock;
  static constexpr int kAnswerWaitMs = 200;
  static constexpr auto kImageInterval = std::chrono::milliseconds(50);

  // `text` must outlive this display; images go to `outFd`. The terminal's
  // answers are read by `keys`, null when keys do not come from the
  // terminal (it is then never asked), which must outlive the display too.
  TerminalPictureDisplay(AnsiDisplay& text, int outFd, TerminalKeyboard* keys, PictureMode mode,
                         std::function<Clock::time_point()> now = Clock::now);

  // Draws the text; a picture with a change not yet shown is sent after it.
  void present(const TextScreen& screen) override;
  void bell() override { text_.bell(); }
  void setCursorShape(CursorShape shape) override { text_.setCursorShape(shape); }
  void finish(TextScreen& screen) override;
  // The text, and the picture when one is up.
  void redraw(const TextScreen& screen) override;

  bool beginPicture(const GraphicsPixels& pixels) override;
  void pictureChanged() override;
  void endPicture() override;

 private:
  bool showsSixel();
  void sendImage();

  AnsiDisplay& text_;
  int outFd_;
  TerminalKeyboard* keys_;
  PictureMode mode_;
  std::function<Clock::time_point()> now_;
  std::optional<bool> sixel_;               // decided at the first picture
  CellSize reportedCell_;                   // from the terminal's answer
  const GraphicsPixels* pixels_ = nullptr;  // while a picture is up
  PicturePacing pacing_{kImageInterval};
  winsize imageWindow_{};  // the terminal's size when the image was drawn
  bool imageDrawn_ = false;
};

}  // namespace travero
