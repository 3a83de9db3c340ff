// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_keyboard.h"

#include <utility>

#include "platform/signals.h"

namespace travero {

using Clock = TerminalInput::Clock;
using Got = TerminalInput::Got;

TerminalKeyboard::TerminalKeyboard(int fd)
    : TerminalKeyboard(std::make_unique<DescriptorInput>(fd)) {}

// The count starts at its present value, so signals that came before the keyboard existed ask for
// no redraw.
TerminalKeyboard::TerminalKeyboard(std::unique_ptr<TerminalInput> input)
    : input_(std::move(input)), redrawsSeen_(redrawSignals()) {}

bool TerminalKeyboard::stopNoted() {
  // The first reason to end stays: a stop after the end of the input does not replace it, and the
  // result is then false, so readKey still hands out the keys already decoded.
  if (const int signo = stopSignal(); signo != 0 && !ended_) {
    ended_ = KeysEnded{KeysEnded::Reason::kStopSignal, signo};
  }
  return ended_.has_value() && ended_->reason == KeysEnded::Reason::kStopSignal;
}

void TerminalKeyboard::redrawIfDue() {
  const int seen = redrawSignals();
  if (seen == redrawsSeen_) return;
  // Noted before the redraw runs, so a signal that comes during it brings another. Several signals
  // between two looks bring only one.
  redrawsSeen_ = seen;
  if (redraw_) redraw_();
}

void TerminalKeyboard::readOnce(std::optional<Clock::time_point> until) {
  std::optional<Clock::time_point> wait = decoder_.due();
  // The earlier time wins: with the decoder due in 50 ms and `until` in 200 ms, the wait is 50 ms.
  if (until && (!wait || *until < *wait)) wait = until;
  unsigned char byte = 0;
  switch (input_->next(wait, byte)) {
    case Got::kByte:
      decoder_.take(byte, input_->now());
      break;
    case Got::kTimeOut:
      decoder_.timeOut(input_->now());
      break;
    case Got::kInterrupted:
      break;  // the callers look at the notes
    case Got::kEnded:
      decoder_.end();
      if (!ended_) ended_ = input_->whyEnded();
      break;
  }
}

std::optional<std::string> TerminalKeyboard::readKey() {
  for (;;) {
    if (stopNoted()) return std::nullopt;  // keys already there are not taken
    // Keys set aside by awaitReplies were typed before those still in the decoder, so they go
    // first. The end is looked at only after both are empty.
    if (!keys_.empty()) {
      std::string key = std::move(keys_.front());
      keys_.pop_front();
      return key;
    }
    if (auto decoded = decoder_.next()) {
      if (decoded->kind == KeyDecoder::Decoded::Kind::kKey) return std::move(decoded->bytes);
      continue;  // a reply nobody awaits
    }
    if (ended_) return std::nullopt;
    redrawIfDue();
    readOnce(std::nullopt);
  }
}

void TerminalKeyboard::awaitReplies(int waitMs,
                                    const std::function<bool(const KeyDecoder::Decoded&)>& take) {
  const Clock::time_point until = input_->now() + std::chrono::milliseconds(waitMs);
  bool answered = false;
  for (;;) {
    // Empties the decoder even after the answer, so that keys behind it join keys_ in order;
    // further replies are dropped. This comes before the time is looked at, so even a wait of 0 ms
    // hands over replies already decoded.
    while (auto decoded = decoder_.next()) {
      if (decoded->kind == KeyDecoder::Decoded::Kind::kKey) {
        keys_.push_back(std::move(decoded->bytes));
      } else if (!answered) {
        answered = take(*decoded);
      }
    }
    if (answered || ended_ || stopNoted() || input_->now() >= until) return;
    readOnce(until);
  }
}

}  // namespace travero
