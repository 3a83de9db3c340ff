#include "platform/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace travero {

TerminalInput::Got DescriptorInput::next(std::optional<Clock::time_point> until,
                                         unsigned char& byte) {
  if (taken_ < pieceSize_) {
    byte = piece_[taken_++];
    return Got::kByte;
  }
  if (ended_) return Got::kEnded;
  int waitMs = -1;
  if (until) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now()).count();
    waitMs = static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
  }
  pollfd p{fd_, POLLIN, 0};
  const int ready = poll(&p, 1, waitMs);
  if (ready == 0) return Got::kTimeOut;
  ssize_t got = -1;
  if (ready > 0) got = ::read(fd_, piece_, sizeof piece_);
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
