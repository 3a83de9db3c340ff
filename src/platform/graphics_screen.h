// SPDX-License-Identifier: GPL-2.0-or-later
// The 640 by 200 two-colour graphics screen the maps draw on.
//
// Pixels are 0 (background) or 1 (foreground); x runs 0..639 to the right,
// y 0..199 downwards. Abstract so that tests can put a screen of their own
// in its place (one that cannot be opened, say).
#pragma once

#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/picture_display.h"
#include "platform/status.h"

namespace travero {

// The status of a display that cannot show the graphics mode.
inline Status graphicsUnavailable() {
  return {StatusKind::kGraphicsUnavailable, "the display cannot show the graphics mode"};
}

class GraphicsScreen {
 public:
  static constexpr int kWidth = kGraphicsWidth;
  static constexpr int kHeight = kGraphicsHeight;

  virtual ~GraphicsScreen() = default;
  // Enters the graphics mode with every pixel 0; or, on a display that
  // cannot show it, a kGraphicsUnavailable status (the screen stays closed).
  virtual Status open() = 0;
  // Leaves the graphics mode: back to the text screen, cleared. Nothing
  // happens when the screen is not open.
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Lights the pixels of the straight line from (x1, y1) to (x2, y2), both
  // ends included, each coordinate taken to the nearest whole pixel (halves
  // away from zero). What falls outside the screen is not drawn; a line with
  // a coordinate that is not a finite number is not drawn at all.
  virtual void line(float x1, float y1, float x2, float y2) = 0;
  // 0 or 1; 0 outside the screen.
  virtual int pixel(int x, int y) const = 0;
};

// The graphics screen as a picture in memory, shown in the text screen of a
// console as Unicode braille: a text cell covers 8 by 8 pixels, a braille dot
// 4 by 2 of them, lit when any of its pixels is. The display and the
// transcript thus show it as ordinary rows. When `picturesDirectory` is not
// empty each screen is also saved there as a PNG file when it is left,
// numbered in order (graphics-001.png, ...), always as a new file: a number
// whose name anything has taken (a file, a link, even a dangling one) is
// skipped. The picture can still be read after the screen is left, until
// it is opened again. Where a picture display shows the screen itself (a
// terminal that draws images), no braille is drawn: the text screen stays
// blank while the picture is up.
class PictureScreen : public GraphicsScreen {
 public:
  // `openError` tells, at each open, whether the display can show the
  // picture (ok) or not; none means it always can. `pictures`, when given,
  // is offered every opening; it must outlive the screen.
  explicit PictureScreen(Console& console, std::string picturesDirectory = {},
                         std::function<Status()> openError = {},
                         PictureDisplay* pictures = nullptr);

  Status open() override;
  void close() override;
  bool isOpen() const override { return open_; }
  void line(float x1, float y1, float x2, float y2) override;
  int pixel(int x, int y) const override;

  // The path of the last picture saved, empty when none was.
  const std::string& lastSaved() const { return lastSaved_; }

 private:
  void set(int x, int y);
  // Redraws the braille of text cell (cellRow, cellColumn), 0-based.
  void showCell(int cellRow, int cellColumn);
  void save();

  // The numbers one save looks at before it gives up.
  static constexpr int kNumbersTried = 100000;

  Console& console_;
  std::string directory_;
  std::function<Status()> openError_;
  PictureDisplay* pictures_;
  bool open_ = false;
  bool shownAsPicture_ = false;  // this opening is shown by `pictures_`
  int nextNumber_ = 1;
  std::string lastSaved_;
  GraphicsPixels pixels_{};
};

// Ok when output `fd` can show the picture: it is no terminal (a
// transcript), or a terminal of at least 80 by 25 that can place its cursor.
// Otherwise graphicsUnavailable().
Status terminalGraphicsError(int fd);

// The directory named by TRAVERO_PICTURES when it is one, else empty.
std::string configuredPicturesDirectory();

}  // namespace travero
