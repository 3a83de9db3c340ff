// SPDX-License-Identifier: GPL-2.0-or-later
// The bytes a terminal sends, sorted into keys and the terminal's own
// replies by what they are and by the pauses between them. No input or
// output of its own: the keyboard hands it each byte with the time it came,
// and tells it when a wait passed with nothing (so it can be driven by a
// clock in tests).
//
// - ESC followed by '[' within kEscapeGap opens a control sequence, read to
//   its final byte (0x40 to 0x7E) with up to kSequenceGap between its
//   bytes; at most kLongestKept bytes are kept and the rest are skipped to
//   the final byte. A byte below 0x20 inside it ends it (as the unknown
//   key) and is a key itself; so does a longer pause.
// - A complete control sequence that is a known key gives that key; one
//   that is a terminal's reply (CSI ? ... c, CSI ... t) gives a reply; any
//   other gives the one unknown function key, kUnknownKey.
// - OSC and DCS strings (ESC ], ESC P) run to BEL or ESC \ while their bytes
//   come without a pause over kEscapeGap, and are a reply; after such a
//   pause it was Escape and then keys, so that Alt+] and Alt+P never
//   swallow typing. Past kLongestKept bytes a string is no typing: the rest
//   is skipped, and a pause then ends it as well.
// - ESC O and one final byte within kEscapeGap is a key of the keypad or F1
//   to F4. ESC followed by another byte is Escape and then that key (Alt
//   and a key); ESC and nothing within kEscapeGap is Escape.
// - Enter is CR, LF, or CR LF when the LF is already there; a UTF-8
//   character is one key, what comes of it within kEscapeGap when it breaks.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace travero {

// Turns a complete escape sequence (the bytes after ESC) into a key value
// (code 0 and the PC keyboard's scan code); empty when it names no key.
std::string keyForEscapeSequence(const std::string& sequence);

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kEscapeGap = std::chrono::milliseconds(40);
  static constexpr auto kSequenceGap = std::chrono::milliseconds(1000);
  static constexpr size_t kLongestKept = 256;
  // What a function key that the program does not know gives.
  static inline const std::string kUnknownKey = std::string(2, '\0');

  struct Decoded {
    enum class Kind { kKey, kReply };
    Kind kind = Kind::kKey;
    // A key's value; a reply's bytes after its ESC (its terminator left out).
    std::string bytes;
    // A reply longer than kLongestKept: `bytes` holds only its beginning.
    bool cut = false;
  };

  // A byte came at `at` (within the wait due() asked for, or already there).
  void take(unsigned char byte, Clock::time_point at);
  // When what is under way ends if no byte comes by then; nullopt when
  // nothing is under way and the next byte may take for ever.
  std::optional<Clock::time_point> due() const;
  // No byte came up to `now`: whatever was due by then ends by its rule.
  void timeOut(Clock::time_point now);
  // No byte will ever come: everything under way ends as after a pause.
  void end();
  // The oldest key or reply made and not taken yet.
  std::optional<Decoded> next();

 private:
  enum class State {
    kGround,
    kCarriageReturn,  // a CR, which an LF right behind it joins
    kCharacter,       // a UTF-8 character under way
    kEscape,
    kKeypad,        // ESC O
    kControl,       // ESC [ ...
    kString,        // ESC ] or ESC P ...
    kStringEscape,  // an ESC inside a string: ESC \ ends it
  };

  void step(unsigned char byte);
  void stepGround(unsigned char byte);
  void timeOutOnce();
  void finishControl(unsigned char final);
  // The ESC that began the sequence under way was Escape, and the bytes
  // kept after it (taken out of held_ by the caller) were keys of their
  // own: they are decoded anew.
  void replay(const std::string& bytes);
  void keep(unsigned char byte);
  void key(std::string value);
  void reply();

  State state_ = State::kGround;
  std::string held_;  // the sequence under way after its ESC, or a character
  size_t characterLeft_ = 0;
  bool cut_ = false;  // the sequence under way outgrew kLongestKept
  Clock::time_point lastAt_{};
  std::deque<Decoded> decoded_;
};

}  // namespace travero
