// SPDX-License-Identifier: GPL-2.0-or-later
// The two halves of the console device: where keys come from and where the
// screen is shown. Abstract so that tests can drive the console from memory.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/line_editor.h"
#include "platform/text_screen.h"

namespace travero {

enum class CursorShape { kUnderline, kBlock };

// Why a keyboard has no more keys.
struct KeysEnded {
  enum class Reason {
    kEndOfInput,  // the input is at its end
    kReadError,   // the input cannot be read any more
    kStopSignal,  // a stop signal was noted (SIGHUP, SIGTERM, SIGINT, SIGQUIT)
  };
  Reason reason = Reason::kEndOfInput;
  int code = 0;  // the errno of a read error; the signal of a stop
};

class KeyboardDevice {
 public:
  virtual ~KeyboardDevice() = default;
  // Waits for the next key: one character, or two of which the first is
  // code 0 for keys without a character. Enter is code 13. nullopt when the
  // keys have ended (see whyEnded); they do not come back.
  virtual std::optional<std::string> readKey() = 0;
  // Why readKey or readTypedLine said the keys had ended.
  virtual KeysEnded whyEnded() const { return {}; }
  // `redraw` is called while a key is awaited whenever the screen must be
  // drawn anew (the program was continued after a stop, the window changed
  // size); an empty function stops that. A keyboard that never sees such
  // things ignores it.
  virtual void setRedraw(const std::function<void()>& /*redraw*/) {}
  // True when keys come from a script: a line prompt then takes the bytes up
  // to the line end as typed (readTypedLine), with no editing.
  virtual bool scripted() const = 0;
  // One typed line for a scripted keyboard, without its line end, kept as
  // TypedLine keeps it (at most kLongestLine bytes); `cut` tells whether
  // bytes past them were dropped. False when the input ends first; `line`
  // then holds what came before the end.
  virtual bool readTypedLine(std::string& line, bool& cut) {
    TypedLine typed;
    bool entered = false;
    while (const std::optional<std::string> key = readKey()) {
      entered = *key == "\r";
      if (entered) break;
      typed.add(*key);
    }
    line = typed.text();
    cut = typed.cut();
    return entered;
  }
};

class DisplayDevice {
 public:
  virtual ~DisplayDevice() = default;
  // Brings what the user sees up to date with the screen model.
  virtual void present(const TextScreen& screen) = 0;
  virtual void bell() = 0;
  virtual void setCursorShape(CursorShape shape) = 0;
  // Draws the whole screen anew: the terminal may show something else now.
  virtual void redraw(const TextScreen& screen) { present(screen); }
  // The program ends: show or record what is left, restore the device.
  virtual void finish(TextScreen& screen) = 0;
};

}  // namespace travero
