// SPDX-License-Identifier: GPL-2.0-or-later
// Keys from a terminal in raw mode, decoded by the rules of key_decoder.h:
// function and cursor keys become the two-character values that begin with
// code 0, a lone Escape is code 27, Enter is code 13, a UTF-8 character is
// one key. The terminal's replies to questions are never keys: awaitReplies
// hands them to the one who asked, and at any other time they are dropped.
// The keys end at the end of the input, when it cannot be read, and when a
// hang-up or termination is noted (stopSignal), which also ends a wait.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/console_devices.h"
#include "platform/key_decoder.h"
#include "platform/terminal_input.h"

namespace travero {

class TerminalKeyboard : public KeyboardDevice {
 public:
  // Reads the descriptor `fd`, which stays the caller's.
  explicit TerminalKeyboard(int fd);
  explicit TerminalKeyboard(std::unique_ptr<TerminalInput> input);

  std::optional<std::string> readKey() override;
  bool scripted() const override { return false; }
  KeysEnded whyEnded() const override { return ended_.value_or(KeysEnded{}); }
  // Called while a key is awaited once the program was continued after a
  // stop or the window changed size (redrawSignals).
  void setRedraw(const std::function<void()>& redraw) override { redraw_ = redraw; }

  // Reads the terminal for at most `waitMs`, handing every reply to `take`
  // until it says it has its answer. What was typed before and meanwhile
  // stays the next keys, in order, and a sequence still under way when the
  // wait ends goes on with the bytes after it: a reply that comes late is
  // dropped then, as any reply that nobody awaits.
  void awaitReplies(int waitMs, const std::function<bool(const KeyDecoder::Decoded&)>& take);

 private:
  // Waits for one byte until what is under way is due (or `until`, if that
  // is earlier) and gives the decoder the byte, the pause or the end.
  void readOnce(std::optional<TerminalInput::Clock::time_point> until);
  // True once the keys have ended, a stop noted by now included.
  bool stopNoted();
  void redrawIfDue();

  std::unique_ptr<TerminalInput> input_;
  KeyDecoder decoder_;
  std::deque<std::string> keys_;  // decoded while replies were awaited
  std::optional<KeysEnded> ended_;
  std::function<void()> redraw_;
  int redrawsSeen_;
};

}  // namespace travero
