// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_query.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/descriptor_writes.h"

namespace travero {

namespace {

// Asks the terminal about itself and gathers what it says into a TerminalAnswers. askTerminal
// writes the questions and hands each reply from the keyboard to noteReply, which adds to one
// answers object until the attributes are in. Numbers are checked on the way: parameters refuses
// malformed lists, believableCell sizes out of range.
constexpr int64_t kLargestCell = 255;

// The numbers of "n;n;...", empty parameters as 0. False when another
// character is among them, or a number does not fit.
bool parameters(std::string_view text, std::vector<int64_t>& numbers) {
  numbers.clear();
  size_t at = 0;
  for (;;) {
    // Without a further separator find gives npos, which min turns into the end of the text. So
    // "4;" reads as 4 and then an empty 0.
    const size_t end = std::min(text.find(';', at), text.size());
    int64_t value = 0;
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

CellSize believableCell(int64_t width, int64_t height) {
  const auto believable = [](int64_t pixels) { return pixels >= 1 && pixels <= kLargestCell; };
  if (!believable(width) || !believable(height)) return {};
  return {static_cast<int>(width), static_cast<int>(height)};
}

void noteReply(const KeyDecoder::Decoded& reply, TerminalAnswers& answers) {
  const std::string_view bytes = reply.bytes;
  if (reply.cut || bytes.size() < 2 || bytes.front() != '[') return;
  // The size check above keeps this length from wrapping below zero: "[c" leaves an empty body.
  const std::string_view body = bytes.substr(1, bytes.size() - 2);  // between [ and the final
  std::vector<int64_t> numbers;
  if (bytes.back() == 'c' && body.starts_with('?') && parameters(body.substr(1), numbers)) {
    answers.attributesAnswered = true;
    answers.sixel = answers.sixel || std::find(numbers.begin(), numbers.end(), 4) != numbers.end();
  } else if (bytes.back() == 't' && parameters(body, numbers) && numbers.size() == 3 &&
             numbers[0] == 6) {
    // The reply names height before width: "[6;16;8t" makes a cell 8 wide and 16 high.
    answers.cell = believableCell(numbers[2], numbers[1]);
  }
}

TerminalAnswers askTerminal(TerminalKeyboard& keys, int outFd, bool askCellSize, int waitMs) {
  writeAll(outFd, askCellSize ? "\x1b[16t\x1b[c" : "\x1b[c");
  TerminalAnswers answers;
  keys.awaitReplies(waitMs, [&answers](const KeyDecoder::Decoded& reply) {
    noteReply(reply, answers);
    return answers.attributesAnswered;
  });
  return answers;
}

}  // namespace travero
