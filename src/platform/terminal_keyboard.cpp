#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/signals.h"
#include "platform/terminal_query.h"

namespace travero {

namespace {

std::string twoByte(int code) {
  return std::string(1, '\0') + static_cast<char>(code);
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
  return twoByte(found->second);
}

bool TerminalKeyboard::stopNoted() {
  if (const int signo = stopSignal(); signo != 0 && !ended_) {
    ended_ = KeysEnded{KeysEnded::Reason::kStopSignal, signo};
  }
  return ended_.has_value();
}

std::optional<unsigned char> TerminalKeyboard::readByte(int waitMs) {
  if (pending_) {
    auto c = pending_;
    pending_.reset();
    return c;
  }
  if (typedAt_ < typed_.size()) return static_cast<unsigned char>(typed_[typedAt_++]);
  if (ended_) return std::nullopt;
  if (waitMs >= 0) {
    pollfd p{fd_, POLLIN, 0};
    int ready = 0;
    do {
      ready = poll(&p, 1, waitMs);
    } while (ready < 0 && errno == EINTR && !stopNoted());
    if (ready <= 0) return std::nullopt;
  }
  unsigned char c = 0;
  ssize_t got = 0;
  do {
    got = ::read(fd_, &c, 1);
  } while (got < 0 && errno == EINTR && !stopNoted());
  if (got == 1) return c;
  if (!ended_) {
    ended_ = got == 0 ? KeysEnded{} : KeysEnded{KeysEnded::Reason::kReadError, errno};
  }
  return std::nullopt;
}

std::string TerminalKeyboard::decodeEscape() {
  // A lone Escape has nothing behind it within a moment.
  auto first = readByte(40);
  if (!first) return "\x1b";
  if (*first != '[' && *first != 'O') {
    pending_ = first;  // Escape, then a key of its own (Alt+key): both count
    return "\x1b";
  }
  std::string seq(1, static_cast<char>(*first));
  // A terminal's report that came too late for its question is longer.
  for (int i = 0; i < 8 || (isTerminalReport(seq) && i < 64); ++i) {
    auto c = readByte(40);
    if (!c) break;
    seq += static_cast<char>(*c);
    if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || *c == '~') break;
  }
  if (isTerminalReport(seq)) return {};  // no key at all
  std::string key = keyForEscapeSequence(seq);
  return key.empty() ? twoByte(0) : key;  // an unknown key still counts as a key
}

void TerminalKeyboard::keepTyped(std::string_view bytes) {
  typed_.erase(0, typedAt_);
  typedAt_ = 0;
  typed_ += bytes;
}

std::optional<std::string> TerminalKeyboard::readKey() {
  if (stopNoted()) return std::nullopt;
  auto c = readByte(-1);
  if (!c) return std::nullopt;
  if (*c == 0x1b) {
    std::string key = decodeEscape();
    return key.empty() ? readKey() : key;
  }
  if (*c == '\r') {
    // A pasted CR LF is one Enter: its LF is already waiting behind the CR.
    auto after = readByte(0);
    if (after && *after != '\n') pending_ = after;
    return std::string("\r");
  }
  if (*c == '\n') return std::string("\r");
  std::string key(1, static_cast<char>(*c));
  int extra = (*c & 0xE0) == 0xC0 ? 1 : (*c & 0xF0) == 0xE0 ? 2 : (*c & 0xF8) == 0xF0 ? 3 : 0;
  for (int i = 0; i < extra; ++i) {
    auto more = readByte(40);
    if (!more) break;
    if ((*more & 0xC0) != 0x80) {
      pending_ = more;  // not part of this character: the next key
      break;
    }
    key += static_cast<char>(*more);
  }
  return key;
}

}  // namespace travero
