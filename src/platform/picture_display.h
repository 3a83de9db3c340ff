// SPDX-License-Identifier: GPL-2.0-or-later
// Where the graphics screen can be shown as a picture of its own instead of
// as braille in the text screen: a terminal that draws images, say. The
// graphics screen talks only to this seam; tests put a fake in its place.
#pragma once

#include <array>
#include <bitset>

namespace travero {

constexpr int kGraphicsWidth = 640;
constexpr int kGraphicsHeight = 200;

// The graphics screen's pixels, row by row: y 0..199 downwards, x 0..639.
using GraphicsPixels = std::array<std::bitset<kGraphicsWidth>, kGraphicsHeight>;

class PictureDisplay {
 public:
  virtual ~PictureDisplay() = default;
  // The graphics screen opens (its text screen already cleared). True when
  // this display shows `pixels` itself until endPicture, which must keep
  // them alive until then; false leaves the screen to braille, and nothing
  // else is called for this opening.
  virtual bool beginPicture(const GraphicsPixels& pixels) = 0;
  // The pixels changed; the display shows them again in its own time, and
  // at the latest before the next wait for a key.
  virtual void pictureChanged() = 0;
  // The graphics screen closes: the picture disappears, and the next
  // present draws the text screen anew, as its model holds it.
  virtual void endPicture() = 0;
};

}  // namespace travero
