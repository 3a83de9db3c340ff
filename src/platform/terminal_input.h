// SPDX-License-Identifier: GPL-2.0-or-later
// Where a terminal's bytes come from: one at a time, each waited for at most
// until a given time, so that the keyboard can tell a key's escape
// sequence from keys typed apart. Abstract so that tests can send bytes
// with pauses on a clock of their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "platform/console_devices.h"

namespace travero {

class TerminalInput {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Got {
    kByte,         // `byte` holds the next byte
    kTimeOut,      // `until` came first
    kInterrupted,  // a signal came first: the caller looks at its notes
    kEnded,        // no byte will ever come; whyEnded says why
  };
  virtual ~TerminalInput() = default;
  // Waits for the next byte until `until`; nullopt waits for ever.
  virtual Got next(std::optional<Clock::time_point> until, unsigned char& byte) = 0;
  // The time now, which for a byte just got is when it came.
  virtual Clock::time_point now() const = 0;
  virtual KeysEnded whyEnded() const = 0;
};

// An open descriptor (which stays the caller's), read with poll(2) and
// read(2) a piece at a time. Its end is the end of the input; a failing
// read, a read error.
class DescriptorInput : public TerminalInput {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}
  Got next(std::optional<Clock::time_point> until, unsigned char& byte) override;
  Clock::time_point now() const override { return Clock::now(); }
  KeysEnded whyEnded() const override { return why_; }

 private:
  int fd_;
  unsigned char piece_[256];
  size_t pieceSize_ = 0;
  size_t taken_ = 0;
  bool ended_ = false;
  KeysEnded why_;
};

}  // namespace travero
