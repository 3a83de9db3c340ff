#include "platform/terminal_query.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <vector>

#include "platform/descriptor_writes.h"

namespace travero {

namespace {

constexpr char kEscape = '\x1b';
// Longer than any reply asked for; a longer sequence is no reply.
constexpr size_t kLongestReply = 64;

// The numbers of "n;n;...", empty parameters as 0. False when another
// character is among them.
bool parameters(std::string_view text, std::vector<int>& numbers) {
  numbers.clear();
  size_t at = 0;
  for (;;) {
    const size_t end = std::min(text.find(';', at), text.size());
    int value = 0;
    if (end > at) {
      auto [rest, error] = std::from_chars(text.data() + at, text.data() + end, value);
      if (error != std::errc() || rest != text.data() + end) return false;
    }
    numbers.push_back(value);
    if (end == text.size()) return true;
    at = end + 1;
  }
}

}  // namespace

bool isTerminalReport(std::string_view sequence) {
  if (sequence.size() < 2 || sequence[0] != '[') return false;
  return sequence[1] == '?' || sequence.back() == 't';
}

void ReplyScanner::take(std::string_view bytes) {
  for (char c : bytes) takeByte(c);
}

void ReplyScanner::takeByte(char c) {
  if (sequence_.empty()) {
    if (c == kEscape) {
      sequence_ = c;
    } else {
      typed_ += c;
    }
    return;
  }
  if (sequence_.size() == 1) {
    if (c == '[') {
      sequence_ += c;
      return;
    }
    // Escape and then a key of its own: both were typed.
    typed_ += sequence_;
    sequence_.clear();
    takeByte(c);
    return;
  }
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte <= 0x3F && sequence_.size() < kLongestReply) {
    sequence_ += c;  // parameters
  } else if (byte >= 0x40 && byte <= 0x7E) {
    sequence_ += c;  // the final byte
    complete();
  } else {
    // Not a sequence a terminal sends: it was typed, and so is this byte.
    typed_ += sequence_;
    sequence_.clear();
    takeByte(c);
  }
}

void ReplyScanner::complete() {
  const std::string_view body = std::string_view(sequence_).substr(2);  // after ESC [
  std::vector<int> numbers;
  if (body.size() >= 2 && body.front() == '?' && body.back() == 'c' &&
      parameters(body.substr(1, body.size() - 2), numbers)) {
    answers_.attributesAnswered = true;
    for (int n : numbers) answers_.sixel = answers_.sixel || n == 4;
  } else if (body.back() == 't' && parameters(body.substr(0, body.size() - 1), numbers) &&
             numbers.size() == 3 && numbers[0] == 6) {
    answers_.cellHeight = numbers[1];
    answers_.cellWidth = numbers[2];
  } else {
    typed_ += sequence_;  // the escape sequence of a key
  }
  sequence_.clear();
}

void ReplyScanner::finish() {
  typed_ += sequence_;
  sequence_.clear();
}

std::string ReplyScanner::takeTyped() {
  std::string typed;
  typed.swap(typed_);
  return typed;
}

TerminalAnswers askTerminal(int inFd, int outFd, bool askCellSize, int waitMs, std::string& typed) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  writeAll(outFd, askCellSize ? "\x1b[16t\x1b[c" : "\x1b[c");
  ReplyScanner scanner;
  while (!scanner.answers().attributesAnswered) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{inFd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(inFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the terminal went away: the keyboard will see it
    scanner.take(std::string_view(buffer, static_cast<size_t>(n)));
  }
  scanner.finish();
  typed += scanner.takeTyped();
  return scanner.answers();
}

}  // namespace travero
