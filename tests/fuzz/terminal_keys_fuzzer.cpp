// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal keyboard and the reading of the terminal's replies, on bytes
// that come with pauses between them. The input's first byte says when the
// terminal is asked its question (bit 7: asked at all; bits 0 to 3: after
// how many keys; bits 4 to 6: a wait of that many times 50 ms), its second
// which reply (bits 0 to 3) and which key's sequence (bits 4 to 7) are put
// between two pieces, its third before which piece. The rest is what the
// terminal sends, where 0xFF and a byte n is a pause: n times 5 ms for n
// from 1 to 254, and for 255 a pause of 3 s that parts the input into
// pieces; 0xFF and 0 is the byte 0xFF itself.
//
// What must hold, on a clock of the test's own:
// - asking the question, whenever and with whatever wait, changes no key,
//   and the question is done with by the end of its wait;
// - a cell size it gives is 1 to 255 pixels each way;
// - the keys of the whole input are those of its pieces read apart (after
//   3 s nothing is under way any more);
// - a reply of the terminal put between two pieces adds no key, and a
//   key's escape sequence put there adds that key alone;
// - no key is longer than 4 bytes, an Escape is a key of its own, and
//   there are no more keys than bytes.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_query.h"
#include "support/paused_input.h"

namespace {

using travero::KeyDecoder;
using travero::TerminalKeyboard;
using travero::fuzzing::fail;
using travero::fuzzing::quoted;
using Piece = travero::testing::PausedInput::Piece;
using Part = std::vector<Piece>;
using Keys = std::vector<std::string>;

constexpr int kPartingPauseMs = 3000;

// The terminal's bytes, parted at the long pauses.
std::vector<Part> partsOf(const std::string& bytes) {
  std::vector<Part> parts(1);
  Part* part = &parts.back();
  part->push_back({0, {}});
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b != 0xff || i + 1 == bytes.size()) {
      part->back().bytes += bytes[i];
      continue;
    }
    const auto n = static_cast<unsigned char>(bytes[++i]);
    if (n == 0) {
      part->back().bytes += '\xff';
    } else if (n == 255) {
      parts.emplace_back();
      part = &parts.back();
      part->push_back({0, {}});
    } else {
      part->push_back({n * 5, {}});
    }
  }
  return parts;
}

// The parts one after another, each after a parting pause.
Part joined(const std::vector<Part>& parts) {
  Part all;
  for (size_t i = 0; i < parts.size(); ++i) {
    for (size_t j = 0; j < parts[i].size(); ++j) {
      Piece piece = parts[i][j];
      if (i > 0 && j == 0) piece.pauseMs += kPartingPauseMs;
      all.push_back(std::move(piece));
    }
  }
  return all;
}

std::string listed(const Keys& keys) {
  std::string text;
  for (const std::string& key : keys) text += quoted(key) + " ";
  return text;
}

struct Question {
  size_t afterKeys;
  int waitMs;
};

// Every key of `pieces`; the question asked after `question->afterKeys`
// keys (or at the end, when there are fewer).
Keys readAll(const Part& pieces, std::optional<Question> question = std::nullopt) {
  auto input = std::make_unique<travero::testing::PausedInput>(pieces);
  const travero::testing::PausedInput& clock = *input;
  TerminalKeyboard keyboard(std::move(input));
  Keys keys;
  auto ask = [&] {
    const auto until = clock.now() + std::chrono::milliseconds(question->waitMs);
    travero::TerminalAnswers answers;
    keyboard.awaitReplies(question->waitMs, [&answers](const KeyDecoder::Decoded& reply) {
      travero::noteReply(reply, answers);
      return answers.attributesAnswered;
    });
    if (clock.now() > until) fail("the question outlasted its wait");
    const travero::CellSize cell = answers.cell;
    if (cell != travero::CellSize{} &&
        (cell.width < 1 || cell.width > 255 || cell.height < 1 || cell.height > 255)) {
      fail("a cell size out of bounds");
    }
    question.reset();
  };
  for (;;) {
    if (question && keys.size() == question->afterKeys) ask();
    std::optional<std::string> key = keyboard.readKey();
    if (!key) break;
    keys.push_back(std::move(*key));
  }
  if (question) ask();
  return keys;
}

void checkKeys(const Keys& keys, size_t bytes) {
  if (keys.size() > bytes) fail("more keys than bytes", listed(keys));
  for (const std::string& key : keys) {
    if (key.empty() || key.size() > 4) fail("a key of no byte or of more than 4", quoted(key));
    if (key.find('\x1b') != std::string::npos && key != "\x1b") {
      fail("an Escape inside a key", quoted(key));
    }
  }
}

Keys concatenated(const std::vector<Keys>& lists) {
  Keys all;
  for (const Keys& list : lists) all.insert(all.end(), list.begin(), list.end());
  return all;
}

const std::string kReplies[] = {
    "\x1b[?62;4;6;22c",
    "\x1b[6;16;8t",
    "\x1b[6;3000;3000t",
    "\x1b]11;rgb:0000/0000/0000\x1b\\",
    "\x1bP1$r0m\x1b\\",
    "\x1b]0;title\x07",
    "\x1b[?" + std::string(300, '4') + "c",
    "\x1b]" + std::string(300, 'x') + "\x07",
};

struct KeySequence {
  std::string bytes;
  Keys keys;
};
const KeySequence kKeySequences[] = {
    {"\x1b[A", {travero::keys::kUp}},
    {"\x1bOP", {std::string("\0;", 2)}},
    {"\x1b[3~", {travero::keys::kDelete}},
    {"\x1b[99;5~", {KeyDecoder::kUnknownKey}},
    {"\x1b", {"\x1b"}},
    {"\x1b]", {"\x1b", "]"}},
    {"\r\n", {"\r"}},
    {"\xe2\x82\xac", {"\xe2\x82\xac"}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  travero::fuzzing::InputBytes input(data, size);
  const uint8_t asking = input.byte();
  const uint8_t putting = input.byte();
  const uint8_t where = input.byte();
  const std::string bytes = input.rest();
  const std::vector<Part> parts = partsOf(bytes);

  const Keys plain = readAll(joined(parts));
  checkKeys(plain, bytes.size());
  if ((asking & 0x80) != 0) {
    const Question question{asking & 0x0fu, ((asking >> 4) & 7) * 50};
    const Keys asked = readAll(joined(parts), question);
    if (asked != plain) fail("asking changed the keys", listed(plain) + "\n  " + listed(asked));
  }

  std::vector<Keys> apart(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) apart[i] = readAll(parts[i]);
  if (concatenated(apart) != plain) {
    fail("the pieces read apart give other keys",
         listed(plain) + "\n  " + listed(concatenated(apart)));
  }

  // Something put between the pieces, before part `at`.
  const size_t at = where % (parts.size() + 1);
  const auto put = [&](const std::string& between) {
    std::vector<Part> more = parts;
    more.insert(more.begin() + static_cast<std::ptrdiff_t>(at), Part{{0, between}});
    return readAll(joined(more));
  };
  const std::string& reply = kReplies[(putting & 0x0f) % std::size(kReplies)];
  if (put(reply) != plain) fail("a reply between pieces made keys", quoted(reply));
  const KeySequence& sequence = kKeySequences[(putting >> 4) % std::size(kKeySequences)];
  std::vector<Keys> expected(apart.begin(), apart.begin() + static_cast<std::ptrdiff_t>(at));
  expected.push_back(sequence.keys);
  expected.insert(expected.end(), apart.begin() + static_cast<std::ptrdiff_t>(at), apart.end());
  if (put(sequence.bytes) != concatenated(expected)) {
    fail("a key's sequence between pieces gave other keys", quoted(sequence.bytes));
  }
  return 0;
}
