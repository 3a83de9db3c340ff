// SPDX-License-Identifier: GPL-2.0-or-later
// Keys from a test's string, which can tell whether the dialogue took them all.
#pragma once

#include <string>
#include <utility>

#include "platform/script_keyboard.h"

namespace travero {

class MemoryKeyboard : public ScriptKeyboard {
 public:
  explicit MemoryKeyboard(std::string keys) : ScriptKeyboard(std::move(keys)) {}
  // True when every key was read.
  bool exhausted() { return !peek().has_value(); }
};

}  // namespace travero
