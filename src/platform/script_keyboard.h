// SPDX-License-Identifier: GPL-2.0-or-later
// Keys from a script (standard input that is not a terminal, or a test's
// string): every byte is one key; CR, LF or CR LF is one Enter; a NUL byte
// and the byte after it make one two-character key. A line prompt takes the
// bytes up to the line end as they are (at most kLongestLine of them, as
// the line editor takes): there a NUL pairs with nothing.
// The keys end at the end of the input, when it cannot be read, and when a
// hang-up or termination is noted (stopSignal), also in the middle of them.
#pragma once

#include <optional>
#include <string>

#include "platform/console_devices.h"

namespace travero {

class ScriptKeyboard : public KeyboardDevice {
 public:
  // Keys read from the file descriptor as they are needed.
  static ScriptKeyboard fromDescriptor(int fd);
  // Keys from memory.
  explicit ScriptKeyboard(std::string keys);

  std::optional<std::string> readKey() override;
  bool scripted() const override { return true; }
  bool readTypedLine(std::string& line, bool& cut) override;
  KeysEnded whyEnded() const override;

 protected:
  // The next byte without taking it; none at the end of the keys.
  std::optional<unsigned char> peek();

 private:
  ScriptKeyboard(int fd) : fd_(fd) {}
  // More bytes from the descriptor, or the end of them.
  void fill();
  // True once a stop was noted (then no key is taken any more).
  bool stopNoted();
  std::optional<unsigned char> next();
  // Takes the line end at the cursor, if there is one: CR, LF or CR LF.
  bool takeLineEnd();

  int fd_ = -1;
  std::string buffer_;
  size_t position_ = 0;
  KeysEnded ended_;                   // why the input ended, once it has
  std::optional<KeysEnded> stopped_;  // a stop, which ends the keys before that
};

}  // namespace travero
