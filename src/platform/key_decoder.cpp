// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/key_decoder.h"

#include <map>
#include <utility>

namespace travero {

namespace {

// Runs terminal input through a state machine: take() notes the time and steps one byte, and the
// states gather bytes in held_ until key() or reply() queues a finished item for next(). due() and
// timeOut() end what a pause leaves unfinished, counting from the last byte taken. Where the bytes
// after an ESC turn out to be typing, replay() queues Escape and steps them again, so one byte may
// queue several items. take() compares no times itself, so a pause counts only if timeOut() is
// called before the next byte is taken.
constexpr unsigned char kEscapeByte = 0x1b;
constexpr unsigned char kBell = 0x07;

bool isFinal(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

// How many bytes follow a UTF-8 lead byte; 0 for any other byte.
size_t continuationBytes(unsigned char byte) {
  // Each mask keeps the length bits and the 0 behind them: 0xc3 & 0xe0 is 0xc0, so one byte
  // follows. A stray continuation byte such as 0xa9 matches no case and becomes a key by itself.
  if ((byte & 0xe0) == 0xc0) return 1;
  if ((byte & 0xf0) == 0xe0) return 2;
  if ((byte & 0xf8) == 0xf0) return 3;
  return 0;
}

}  // namespace

std::string keyForEscapeSequence(const std::string& s) {
  // Scan codes of the PC keyboard, which the dialogues know the keys by.
  static const std::map<std::string, int> kKeys = {
      {"[A", 72},   {"[B", 80},   {"[C", 77},   {"[D", 75},   {"OA", 72},    {"OB", 80},
      {"OC", 77},   {"OD", 75},   {"[H", 71},   {"[F", 79},   {"OH", 71},    {"OF", 79},
      {"[1~", 71},  {"[7~", 71},  {"[4~", 79},  {"[8~", 79},  {"[2~", 82},   {"[3~", 83},
      {"[5~", 73},  {"[6~", 81},  {"OP", 59},   {"OQ", 60},   {"OR", 61},    {"OS", 62},
      {"[11~", 59}, {"[12~", 60}, {"[13~", 61}, {"[14~", 62}, {"[15~", 63},  {"[17~", 64},
      {"[18~", 65}, {"[19~", 66}, {"[20~", 67}, {"[21~", 68}, {"[23~", 133}, {"[24~", 134},
  };
  auto found = kKeys.find(s);
  if (found == kKeys.end()) return {};
  // "[A" gives the two bytes 0 and 72. The empty string for a failed lookup stays distinct from
  // kUnknownKey, which is two zero bytes.
  return std::string(1, '\0') + static_cast<char>(found->second);
}

void KeyDecoder::take(unsigned char byte, Clock::time_point at) {
  lastAt_ = at;
  step(byte);
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::due() const {
  switch (state_) {
    case State::kGround:
      return std::nullopt;
    case State::kCarriageReturn:
      return lastAt_;  // only an LF that is already there
    case State::kControl:
      return lastAt_ + kSequenceGap;
    default:
      return lastAt_ + kEscapeGap;
  }
}

void KeyDecoder::timeOut(Clock::time_point now) {
  // A string that was typed after all may leave a sequence of its own under
  // way, which may be due as well.
  for (auto when = due(); when && *when <= now; when = due()) timeOutOnce();
}

void KeyDecoder::end() {
  timeOut(Clock::time_point::max());
}

std::optional<KeyDecoder::Decoded> KeyDecoder::next() {
  if (decoded_.empty()) return std::nullopt;
  Decoded first = std::move(decoded_.front());
  decoded_.pop_front();
  return first;
}

void KeyDecoder::step(unsigned char byte) {
  switch (state_) {
    case State::kGround:
      stepGround(byte);
      return;
    case State::kCarriageReturn:
      // The state is reset first because stepGround() sets it only when the byte opens something
      // new; a second CR does, a letter does not.
      state_ = State::kGround;
      key("\r");
      if (byte != '\n') stepGround(byte);
      return;
    case State::kCharacter:
      if ((byte & 0xc0) == 0x80) {
        held_ += static_cast<char>(byte);
        // For 0xe2 0x82 0xac the count starts at 2 and reaches 0 at 0xac, which completes the key.
        if (--characterLeft_ == 0) {
          state_ = State::kGround;
          key(std::exchange(held_, {}));
        }
        return;
      }
      state_ = State::kGround;
      key(std::exchange(held_, {}));  // broken: what came of it, then the byte
      stepGround(byte);
      return;
    case State::kEscape:
      if (byte == '[' || byte == 'O' || byte == ']' || byte == 'P') {
        state_ = byte == '[' ? State::kControl : byte == 'O' ? State::kKeypad : State::kString;
        // The introducer is kept because both the key table and a replay need it; the ESC itself
        // is not.
        held_.assign(1, static_cast<char>(byte));
        // A control sequence ended by a pause or a control byte leaves cut_ as it was, so each new
        // sequence must clear it.
        cut_ = false;
        return;
      }
      state_ = State::kGround;
      key("\x1b");  // Escape, then a key of its own (Alt and a key)
      stepGround(byte);
      return;
    case State::kKeypad:
      if (isFinal(byte)) {
        state_ = State::kGround;
        std::string value =
            keyForEscapeSequence(std::exchange(held_, {}) + static_cast<char>(byte));
        key(value.empty() ? kUnknownKey : value);
        return;
      }
      replay(std::exchange(held_, {}) + static_cast<char>(byte));
      return;
    case State::kControl:
      if (byte < 0x20) {
        state_ = State::kGround;
        held_.clear();
        key(kUnknownKey);
        stepGround(byte);
      } else if (isFinal(byte)) {
        finishControl(byte);
      } else {
        keep(byte);
      }
      return;
    case State::kString:
      if (byte == kBell) {
        reply();
      } else if (byte == kEscapeByte) {
        // The ESC stays out of held_ until the next byte shows whether it belongs to the
        // terminator; the branches that replay put it back.
        state_ = State::kStringEscape;
      } else {
        keep(byte);
      }
      return;
    case State::kStringEscape:
      if (byte == '\\') {
        reply();
      } else if (cut_) {
        reply();  // a terminal's string, broken off: the ESC begins anew
        // reply() has returned to the ground state, so kEscape is set after it for the byte to be
        // read as the one behind an ESC.
        state_ = State::kEscape;
        step(byte);
      } else {
        replay(std::exchange(held_, {}) + static_cast<char>(kEscapeByte) + static_cast<char>(byte));
      }
      return;
  }
}

void KeyDecoder::stepGround(unsigned char byte) {
  if (byte == kEscapeByte) {
    state_ = State::kEscape;
    held_.clear();
  } else if (byte == '\r') {
    state_ = State::kCarriageReturn;
  } else if (byte == '\n') {
    key("\r");
  } else if (const size_t more = continuationBytes(byte); more > 0) {
    state_ = State::kCharacter;
    held_.assign(1, static_cast<char>(byte));
    characterLeft_ = more;
  } else {
    key(std::string(1, static_cast<char>(byte)));
  }
}

void KeyDecoder::timeOutOnce() {
  switch (state_) {
    case State::kGround:
      return;
    case State::kCarriageReturn:
      state_ = State::kGround;
      key("\r");
      return;
    case State::kCharacter:
      state_ = State::kGround;
      key(std::exchange(held_, {}));
      return;
    case State::kEscape:
      state_ = State::kGround;
      key("\x1b");
      return;
    case State::kKeypad:
      replay(std::exchange(held_, {}));
      return;
    case State::kControl:
      state_ = State::kGround;
      held_.clear();
      key(kUnknownKey);
      return;
    case State::kString:
      if (cut_) {
        reply();
      } else {
        replay(std::exchange(held_, {}));
      }
      return;
    case State::kStringEscape:
      if (cut_) {
        reply();
      } else {
        replay(std::exchange(held_, {}) + static_cast<char>(kEscapeByte));
      }
      return;
  }
}

void KeyDecoder::finishControl(unsigned char final) {
  held_ += static_cast<char>(final);
  // held_[0] is the '[', so the '?' of "[?1;2c" stands at index 1.
  const bool isReply = final == 't' || (final == 'c' && held_.size() > 1 && held_[1] == '?');
  if (isReply) {
    reply();
    return;
  }
  const std::string value = cut_ ? std::string() : keyForEscapeSequence(held_);
  state_ = State::kGround;
  held_.clear();
  cut_ = false;
  key(value.empty() ? kUnknownKey : value);
}

// `bytes` must not refer to held_ itself, since the steps below may overwrite it. From the ground
// state the introducer is an ordinary character, so "]a" gives Escape, ] and a.
void KeyDecoder::replay(const std::string& bytes) {
  state_ = State::kGround;
  cut_ = false;
  key("\x1b");
  for (char c : bytes) step(static_cast<unsigned char>(c));
}

void KeyDecoder::keep(unsigned char byte) {
  // The introducer counts towards the limit. finishControl() appends the final byte without this
  // check, so a cut control reply can hold one byte more.
  if (held_.size() < kLongestKept) {
    held_ += static_cast<char>(byte);
  } else {
    cut_ = true;
  }
}

void KeyDecoder::key(std::string value) {
  decoded_.push_back({Decoded::Kind::kKey, std::move(value), false});
}

void KeyDecoder::reply() {
  // cut_ is copied into the reply before it is cleared below.
  decoded_.push_back({Decoded::Kind::kReply, std::exchange(held_, {}), cut_});
  state_ = State::kGround;
  cut_ = false;
}

}  // namespace travero
