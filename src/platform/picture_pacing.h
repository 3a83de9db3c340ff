// SPDX-License-Identifier: GPL-2.0-or-later
// When to send a picture that keeps changing (a map drawn line by line) to
// a terminal that redraws it whole: at most one image an interval, and the
// last change always shown before the program waits for a key.
#pragma once

#include <chrono>

namespace travero {

class PicturePacing {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PicturePacing(Clock::duration interval) : interval_(interval) {}

  // The picture appears at `now`, nothing of it shown yet; the first image
  // waits out an interval from here, so that a quickly drawn picture is
  // sent once, whole.
  void start(Clock::time_point now) {
    last_ = now;
    pending_ = false;
  }
  // The picture changed at `now`. True when an image is to be sent now.
  bool changed(Clock::time_point now) {
    pending_ = true;
    return now - last_ >= interval_;
  }
  // True while a change has not been sent: before a wait for a key it is
  // sent whatever the time.
  bool pending() const { return pending_; }
  // An image of the whole picture was sent, finishing at `now`.
  void sent(Clock::time_point now) {
    last_ = now;
    pending_ = false;
  }

 private:
  Clock::duration interval_;
  Clock::time_point last_{};
  bool pending_ = false;
};

}  // namespace travero
