// Keys from a terminal in raw mode. Escape sequences of function and cursor
// keys become the two-character values that begin with code 0; a lone
// Escape is code 27; Enter is code 13 (CR, LF, or CR LF as a paste sends
// it); a UTF-8 character is one key. The keys end at the end of the input,
// when it cannot be read, and when a hang-up or termination is noted
// (stopSignal), which also ends a wait for a key.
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
  KeysEnded whyEnded() const override { return ended_.value_or(KeysEnded{}); }

 private:
  // The next byte; nullopt when the keys have ended (ended_ says why), or
  // when `waitMs` passes first (a negative wait waits for ever).
  std::optional<unsigned char> readByte(int waitMs);
  std::string decodeEscape();
  // True once the keys have ended, a stop noted by now included.
  bool stopNoted();

  int fd_;
  // A byte read ahead that belongs to the next key.
  std::optional<unsigned char> pending_;
  // Typed bytes kept by keepTyped, from `typedAt_` on.
  std::string typed_;
  size_t typedAt_ = 0;
  std::optional<KeysEnded> ended_;
};

// Turns the bytes of an escape sequence (after the ESC) into a key value;
// empty when the sequence names no key we know. Exposed for tests.
std::string keyForEscapeSequence(const std::string& sequence);

}  // namespace travero
