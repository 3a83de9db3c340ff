// SPDX-License-Identifier: GPL-2.0-or-later
// Bytes of a text a few at a time, as a disk or a pipe may give them, so
// that a reader meets every edge of its buffer; and, when told, a failure
// once `failAfter` bytes have gone: a read error in words, or memory
// running out (std::bad_alloc, as an allocation deep in a read would).
#pragma once

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "platform/byte_source.h"

namespace travero::testing {

class PieceSource : public ByteSource {
 public:
  enum class Failure { kNone, kReadError, kNoMemory };
  PieceSource(std::string text, size_t piece, Failure failure = Failure::kNone,
              size_t failAfter = 0, std::string reason = "Input/output error")
      : text_(std::move(text)),
        piece_(piece),
        failure_(failure),
        failAfter_(failAfter),
        reason_(std::move(reason)) {}

  Status read(char* into, size_t room, size_t& got) override {
    got = 0;
    if (failure_ != Failure::kNone && done_ >= failAfter_) {
      if (failure_ == Failure::kNoMemory) throw std::bad_alloc();
      return {StatusKind::kFailed, reason_};
    }
    got = std::min({room, piece_, text_.size() - done_});
    if (failure_ != Failure::kNone) got = std::min(got, failAfter_ - done_);
    text_.copy(into, got, done_);
    done_ += got;
    return {};
  }

 private:
  std::string text_;
  size_t piece_;
  Failure failure_;
  size_t failAfter_;
  std::string reason_;
  size_t done_ = 0;
};

}  // namespace travero::testing
