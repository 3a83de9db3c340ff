#include "platform/script_keyboard.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace travero {

ScriptKeyboard ScriptKeyboard::fromDescriptor(int fd) {
  return ScriptKeyboard(fd);
}

ScriptKeyboard::ScriptKeyboard(std::string keys) : buffer_(std::move(keys)) {}

std::optional<unsigned char> ScriptKeyboard::peek() {
  if (position_ >= buffer_.size() && fd_ >= 0) {
    char chunk[4096];
    ssize_t got = 0;
    do {
      got = ::read(fd_, chunk, sizeof chunk);
    } while (got < 0 && errno == EINTR);
    buffer_.erase(0, position_);
    position_ = 0;
    if (got > 0) {
      buffer_.append(chunk, static_cast<size_t>(got));
    } else {
      fd_ = -1;  // end of input, or an input that cannot be read any more
    }
  }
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
  if (*c == '\r') {
    auto after = peek();
    if (after && *after == '\n') ++position_;
  }
  return true;
}

std::optional<std::string> ScriptKeyboard::readKey() {
  if (takeLineEnd()) return std::string("\r");
  auto c = next();
  if (!c) return std::nullopt;
  if (*c == 0) {
    auto second = next();
    if (!second) return std::nullopt;
    return std::string(1, '\0') + static_cast<char>(*second);
  }
  return std::string(1, static_cast<char>(*c));
}

bool ScriptKeyboard::readTypedLine(std::string& line) {
  line.clear();
  while (!takeLineEnd()) {
    auto c = next();
    if (!c) return false;
    line += static_cast<char>(*c);
  }
  return true;
}

}  // namespace travero
