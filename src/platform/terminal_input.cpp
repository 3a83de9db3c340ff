// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/signals.h"

namespace travero {

// Hands out the bytes of the piece already read without waiting or looking at signals; only when
// they are used up does it wait and read up to 256 more. The end, once met, is kept, so later
// calls return kEnded without touching the descriptor.
TerminalInput::Got DescriptorInput::next(std::optional<Clock::time_point> until,
                                         unsigned char& byte) {
  if (taken_ < pieceSize_) {
    byte = piece_[taken_++];
    return Got::kByte;
  }
  if (ended_) return Got::kEnded;
  int waitMs = -1;
  if (until) {
    // Rounded up so that the wait does not end before `until`: 0.4 ms left waits 1 ms, not 0. A
    // time already past becomes 0, which only looks.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now()).count();
    waitMs = static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
  }
  // A stop signal that comes just before the wait still ends it at once.
  const Readiness readiness = waitReadyUnlessStopped(fd_, POLLIN, waitMs);
  if (readiness == Readiness::kTimedOut) return Got::kTimeOut;
  if (readiness == Readiness::kStopped || readiness == Readiness::kInterrupted) {
    return Got::kInterrupted;
  }
  // When the wait itself failed, got stays -1 and errno is still that of the wait, so it ends the
  // input as a read error.
  ssize_t got = -1;
  if (readiness == Readiness::kReady) got = ::read(fd_, piece_, sizeof piece_);
  if (got < 0 && errno == EINTR) return Got::kInterrupted;
  if (got <= 0) {
    ended_ = true;
    why_ = got == 0 ? KeysEnded{} : KeysEnded{KeysEnded::Reason::kReadError, errno};
    return Got::kEnded;
  }
  pieceSize_ = static_cast<size_t>(got);
  taken_ = 1;
  byte = piece_[0];
  return Got::kByte;
}

}  // namespace travero
