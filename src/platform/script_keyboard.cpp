// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/script_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/line_editor.h"
#include "platform/signals.h"

namespace travero {

// Serves keys from one buffer, given whole as a string or read in chunks from a descriptor. peek()
// refills the buffer once position_ reaches its end, and readKey() and readTypedLine() take bytes
// through it. When either reports an end, whyEnded() holds the reason.
ScriptKeyboard ScriptKeyboard::fromDescriptor(int fd) {
  return ScriptKeyboard(fd);
}

ScriptKeyboard::ScriptKeyboard(std::string keys) : buffer_(std::move(keys)) {}

bool ScriptKeyboard::stopNoted() {
  // The first signal noted is kept; a later one does not replace it.
  if (const int signo = stopSignal(); signo != 0 && !stopped_) {
    stopped_ = KeysEnded{KeysEnded::Reason::kStopSignal, signo};
  }
  return stopped_.has_value();
}

void ScriptKeyboard::fill() {
  char chunk[4096];
  ssize_t got = 0;
  for (;;) {
    // The input stays open once a stop is noted; nothing more is taken. A
    // stop that comes just before the read cannot keep it waiting.
    if (!waitUnlessStopped(fd_, POLLIN) && stopNoted()) return;
    got = ::read(fd_, chunk, sizeof chunk);
    if (got >= 0 || errno != EINTR) break;
  }
  buffer_.erase(0, position_);
  position_ = 0;
  if (got > 0) {
    buffer_.append(chunk, static_cast<size_t>(got));
    return;
  }
  if (got < 0) ended_ = KeysEnded{KeysEnded::Reason::kReadError, errno};
  // With -1 here peek() no longer calls fill(), so an ended input is not read again.
  fd_ = -1;  // end of input, or an input that cannot be read any more
}

std::optional<unsigned char> ScriptKeyboard::peek() {
  if (position_ >= buffer_.size() && fd_ >= 0) fill();
  if (position_ >= buffer_.size()) return std::nullopt;
  return static_cast<unsigned char>(buffer_[position_]);
}

std::optional<unsigned char> ScriptKeyboard::next() {
  auto c = peek();
  if (c) ++position_;
  return c;
}

bool ScriptKeyboard::takeLineEnd() {
  auto c = peek();
  if (!c || (*c != '\r' && *c != '\n')) return false;
  ++position_;
  // CR LF counts as one line end: "\r\n\n" makes two, not three.
  if (*c == '\r') {
    auto after = peek();
    if (after && *after == '\n') ++position_;
  }
  return true;
}

KeysEnded ScriptKeyboard::whyEnded() const {
  // A noted stop wins over an end of input or a read error.
  return stopped_.value_or(ended_);
}

std::optional<std::string> ScriptKeyboard::readKey() {
  if (stopNoted()) return std::nullopt;
  if (takeLineEnd()) return std::string("\r");
  auto c = next();
  if (!c) return std::nullopt;
  // A zero byte starts a two-byte key: 0 then 72 comes back as one string of length 2. A zero with
  // nothing after it gives no key.
  if (*c == 0) {
    auto second = next();
    if (!second) return std::nullopt;
    return std::string(1, '\0') + static_cast<char>(*second);
  }
  return std::string(1, static_cast<char>(*c));
}

bool ScriptKeyboard::readTypedLine(std::string& line, bool& cut) {
  TypedLine typed;
  bool ended = stopNoted();
  while (!ended && !takeLineEnd()) {
    const std::optional<unsigned char> c = next();
    ended = !c;
    if (c) typed.add(std::string(1, static_cast<char>(*c)));
  }
  // Filled in even when the result is false, so the caller gets what came before the end.
  line = typed.text();
  cut = typed.cut();
  return !ended;
}

}  // namespace travero
