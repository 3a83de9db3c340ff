// SPDX-License-Identifier: GPL-2.0-or-later
// The display when standard output is not a terminal: the transcript is the
// screen's history, each row as it stood when it left the screen, a clear as
// a line holding one form feed, and at the end the rows still on screen.
#pragma once

#include <ostream>

#include "platform/console_devices.h"

namespace travero {

class TranscriptDisplay : public DisplayDevice, public TextScreen::Observer {
 public:
  // Not owned; both must outlive the display.
  TranscriptDisplay(std::ostream& out, TextScreen& screen);
  ~TranscriptDisplay() override;
  TranscriptDisplay(const TranscriptDisplay&) = delete;
  TranscriptDisplay& operator=(const TranscriptDisplay&) = delete;

  void present(const TextScreen&) override {}
  void bell() override {}
  void setCursorShape(CursorShape) override {}
  void finish(TextScreen& screen) override;

  void rowLeft(const std::string& row) override;
  void cleared() override;

 private:
  std::ostream& out_;
  TextScreen& screen_;
  bool finished_ = false;
};

}  // namespace travero
