// Keys from a terminal in raw mode. Escape sequences of function and cursor
// keys become the two-character values that begin with code 0; a lone
// Escape is code 27; Enter is code 13; a UTF-8 character is one key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/console_devices.h"

namespace travero {

class TerminalKeyboard : public KeyboardDevice {
 public:
  explicit TerminalKeyboard(int fd) : fd_(fd) {}
  std::optional<std::string> readKey() override;
  bool scripted() const override { return false; }
  // Bytes typed that were read while the terminal's answer to a question
  // was awaited: they are the next keys, before anything still unread.
  void keepTyped(std::string_view bytes);

 private:
  // The next byte; nullopt at end of input, or when `waitMs` passes first
  // (a negative wait waits for ever).
  std::optional<unsigned char> readByte(int waitMs);
  std::string decodeEscape();

  int fd_;
  // A byte read ahead that belongs to the next key.
  std::optional<unsigned char> pending_;
  // Typed bytes kept by keepTyped, from `typedAt_` on.
  std::string typed_;
  size_t typedAt_ = 0;
};

// Turns the bytes of an escape sequence (after the ESC) into a key value;
// empty when the sequence names no key we know. Exposed for tests.
std::string keyForEscapeSequence(const std::string& sequence);

}  // namespace travero
