// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/transcript_display.h"

namespace travero {

// Writes the screen's rows to a stream as they leave it. The display observes the screen from
// construction to destruction, and the first finish adds the rows still standing; later calls do
// nothing.
TranscriptDisplay::TranscriptDisplay(std::ostream& out, TextScreen& screen)
    : out_(out), screen_(screen) {
  screen_.setObserver(this);
}

TranscriptDisplay::~TranscriptDisplay() {
  screen_.setObserver(nullptr);
}

void TranscriptDisplay::finish(TextScreen& screen) {
  if (finished_) return;
  finished_ = true;
  screen.reportRemainingRows();
  out_.flush();
}

void TranscriptDisplay::rowLeft(const std::string& row) {
  out_ << row << '\n';
}

void TranscriptDisplay::cleared() {
  out_ << "\f\n";
}

}  // namespace travero
