// SPDX-License-Identifier: GPL-2.0-or-later
// A terminal's bytes with the pauses between them, on a clock of the test's
// own: each piece comes `pauseMs` after the one before it (the first after
// the start), all its bytes at once, and waiting costs no real time. After
// the last piece the input ends, for `end`'s reason.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal_input.h"

namespace travero::testing {

class PausedInput : public TerminalInput {
 public:
  struct Piece {
    int pauseMs = 0;
    std::string bytes;
  };
  explicit PausedInput(const std::vector<Piece>& pieces, KeysEnded end = {}) : end_(end) {
    Clock::time_point at = now_;
    for (const Piece& piece : pieces) {
      at += std::chrono::milliseconds(piece.pauseMs);
      for (char c : piece.bytes) arrivals_.push_back({at, static_cast<unsigned char>(c)});
    }
  }

  Got next(std::optional<Clock::time_point> until, unsigned char& byte) override {
    if (taken_ == arrivals_.size()) return Got::kEnded;
    const Arrival& arrival = arrivals_[taken_];
    if (until && arrival.at > *until) {
      now_ = std::max(now_, *until);
      return Got::kTimeOut;
    }
    now_ = std::max(now_, arrival.at);
    byte = arrival.byte;
    ++taken_;
    return Got::kByte;
  }
  Clock::time_point now() const override { return now_; }
  KeysEnded whyEnded() const override { return end_; }

  // The time on the input's clock since its start.
  std::chrono::milliseconds elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now_ - Clock::time_point{});
  }
  // How many bytes were read so far.
  size_t taken() const { return taken_; }

 private:
  struct Arrival {
    Clock::time_point at;
    unsigned char byte;
  };
  std::vector<Arrival> arrivals_;
  size_t taken_ = 0;
  Clock::time_point now_{};
  KeysEnded end_;
};

}  // namespace travero::testing
