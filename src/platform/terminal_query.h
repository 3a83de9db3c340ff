// SPDX-License-Identifier: GPL-2.0-or-later
// Questions to the terminal whose answers come back on its input, among the
// keys: its device attributes (does it draw sixel images?) and the size of
// a text cell in pixels. The keyboard tells the replies from the keys
// (key_decoder.h); what they say is read here.
#pragma once

#include <cstdint>

#include "platform/key_decoder.h"
#include "platform/terminal_keyboard.h"

namespace travero {

// The size of a text cell in pixels; not known when 0.
struct CellSize {
  int width = 0;
  int height = 0;
  bool known() const { return width > 0 && height > 0; }
  bool operator==(const CellSize&) const = default;
};

// A cell of `width` by `height` pixels when each is 1 to 255, which every
// terminal's font is; anything else is not known, rather than a picture
// of gigabytes.
CellSize believableCell(int64_t width, int64_t height);

struct TerminalAnswers {
  // The primary device attributes arrived; `sixel` when they list 4.
  bool attributesAnswered = false;
  bool sixel = false;
  CellSize cell;  // not known when not reported, or not believable
};

// Adds what a reply tells to `answers`: the device attributes "[?...c", or
// the cell size "[6;height;widtht". Any other reply, or one cut short,
// tells nothing.
void noteReply(const KeyDecoder::Decoded& reply, TerminalAnswers& answers);

// Asks on `outFd` for the device attributes, first for the cell size when
// `askCellSize`, and reads the keyboard's terminal until the attributes
// arrive (a terminal answers in order, so the cell size, if it comes at
// all, has come by then) or `waitMs` passes. The keys typed meanwhile stay
// the keyboard's.
TerminalAnswers askTerminal(TerminalKeyboard& keys, int outFd, bool askCellSize, int waitMs);

}  // namespace travero
