// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_query.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal_keyboard.h"
#include "support/paused_input.h"

namespace travero {
namespace {

using Piece = testing::PausedInput::Piece;

// A terminal in two pipes: what the program writes, and what it reads.
class PipeTerminal {
 public:
  PipeTerminal() {
    EXPECT_EQ(pipe(toProgram_), 0);
    EXPECT_EQ(pipe(fromProgram_), 0);
    // The write end stays open in this object, so a blocking read on an empty pipe would hang.
    // With O_NONBLOCK the read gives -1 instead, which is what ends the loop in written().
    fcntl(fromProgram_[0], F_SETFL, O_NONBLOCK);
  }
  ~PipeTerminal() {
    // hangUp() leaves -1 behind, and skipping it here keeps a descriptor from being closed twice.
    for (int fd : {toProgram_[0], toProgram_[1], fromProgram_[0], fromProgram_[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  int in() const { return toProgram_[0]; }
  int out() const { return fromProgram_[1]; }
  // Call this before hangUp(): afterwards the descriptor is -1 and the write fails the
  // expectation.
  void send(const std::string& bytes) {
    EXPECT_EQ(write(toProgram_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The terminal sends no more: the program's input ends.
  void hangUp() {
    // Once the only write end is closed, the reader gets end of file after the bytes still in the
    // pipe.
    close(toProgram_[1]);
    toProgram_[1] = -1;
  }
  // Takes the bytes out of the pipe, so a second call returns only what was written since the
  // first.
  std::string written() {
    std::string all;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fromProgram_[0], buffer, sizeof buffer)) > 0) {
      all.append(buffer, static_cast<size_t>(n));
    }
    return all;
  }

 private:
  int toProgram_[2] = {-1, -1};
  int fromProgram_[2] = {-1, -1};
};

// Loops until readKey() gives no key, so the input has to end first: scripted pieces run out,
// while a PipeTerminal needs hangUp().
std::vector<std::string> keysFrom(TerminalKeyboard& keyboard) {
  std::vector<std::string> keys;
  while (auto key = keyboard.readKey()) keys.push_back(*key);
  return keys;
}

struct AskCase {
  const char* what;
  // Each delay counts from the piece before it: delays of 0, 50 and 50 put the reply at 100 ms,
  // the waitedMs of that case.
  std::vector<Piece> pieces;  // what the terminal sends, and when
  // Stays false for a reply finished after the wait. With pieces at 150 and 250 ms the size reply
  // straddles the 200 ms limit, so neither it nor the attributes reply counts, yet none of their
  // bytes turn up among the keys.
  bool answered;
  bool sixel;
  CellSize cell;
  long waitedMs;                  // when the question was done with
  std::vector<std::string> keys;  // what the keyboard gives after it
};

TEST(TerminalQuery, ReadsTheRepliesAndLeavesTheKeysTypedMeanwhile) {
  const std::string unknown = KeyDecoder::kUnknownKey;
  const std::string withSixel = "\x1b[?62;4;6;22c";
  const std::string later = "k";  // typed long after the wait
  const AskCase cases[] = {
      {"a terminal with sixel", {{0, withSixel}}, true, true, {}, 0, {}},
      {"one without", {{10, "\x1b[?1;2c"}}, true, false, {}, 10, {}},
      {"4 only as a whole attribute", {{0, "\x1b[?64;14;44c"}}, true, false, {}, 0, {}},
      {"4 alone", {{0, "\x1b[?4c"}}, true, true, {}, 0, {}},
      {"the cell size first", {{0, "\x1b[6;20;10t\x1b[?63;4c"}}, true, true, {10, 20}, 0, {}},
      {"keys before, during and after",
       {{0, "ab"}, {50, "c\x1b[A"}, {50, withSixel + "\r"}},
       true,
       true,
       {},
       100,
       {"a", "b", "c", keys::kUp, "\r"}},
      {"keys' escape sequences, and an unknown one",
       {{0, "\x1b[A\x1b[1;5C\x1bOP" + withSixel + "\x1b[3~"}},
       true,
       true,
       {},
       0,
       {keys::kUp, unknown, std::string("\0;", 2), keys::kDelete}},
      {"Escape, Alt and a key, and an Escape just before the reply",
       {{0, "\x1b\x1bx\x1b"}, {0, withSixel}},
       true,
       true,
       {},
       0,
       {"\x1b", "\x1b", "x", "\x1b"}},
      {"UTF-8 keys", {{0, "\xc3\xa9" + withSixel}}, true, true, {}, 0, {"\xc3\xa9"}},
      {"no reply: the wait ends, the sequence under way goes on",
       {{0, "x\x1b[1;"}, {2000, later}},
       false,
       false,
       {},
       200,
       {"x", unknown, later}},
      {"another report is no answer and no key",
       {{0, "\x1b[8;25;80t"}, {2000, later}},
       false,
       false,
       {},
       200,
       {later}},
      {"a reply that comes late is dropped",
       {{150, "\x1b[6;16;"}, {100, "8t"}, {0, withSixel + later}},
       false,
       false,
       {},
       200,
       {later}},
      {"a key's sequence across the end of the wait",
       {{190, "\x1b"}, {20, "[D"}},
       false,
       false,
       {},
       200,
       {keys::kLeft}},
      {"a string of the terminal first",
       {{0, "\x1b]11;rgb:0/0/0\x1b\\" + withSixel}},
       true,
       true,
       {},
       0,
       {}},
      {"a reply of 10 000 bytes answers nothing",
       {{0, "\x1b[?4;" + std::string(10000, '1') + "c"}, {2000, later}},
       false,
       false,
       {},
       200,
       {later}},
  };
  for (const AskCase& c : cases) {
    PipeTerminal terminal;
    auto input = std::make_unique<testing::PausedInput>(c.pieces);
    // Taken before the move. Moving a unique_ptr hands over ownership without relocating the
    // object, so this reference can still read the elapsed time afterwards.
    const testing::PausedInput& clock = *input;
    TerminalKeyboard keyboard(std::move(input));
    const TerminalAnswers answers = askTerminal(keyboard, terminal.out(), true, 200);
    // The size question goes out ahead of the attributes question. A terminal that answers in
    // order has then sent its cell size by the time the attributes reply ends the wait.
    EXPECT_EQ(terminal.written(), "\x1b[16t\x1b[c") << c.what;
    EXPECT_EQ(answers.attributesAnswered, c.answered) << c.what;
    EXPECT_EQ(answers.sixel, c.sixel) << c.what;
    EXPECT_EQ(answers.cell, c.cell) << c.what;
    // Has to be read before keysFrom(), which goes on to pieces that arrive long after the wait.
    EXPECT_EQ(clock.elapsed().count(), c.waitedMs) << c.what;
    EXPECT_EQ(keysFrom(keyboard), c.keys) << c.what;
  }
}

TEST(TerminalQuery, CellSizesOutside1To255PixelsAreNotBelieved) {
  struct Case {
    std::string reply;
    CellSize cell;
  };
  // A reply gives height before width, so 6;20;10 becomes the cell {10, 20}. Both sides must lie
  // in 1 to 255: in 6;1000;8 the width of 8 is fine, but the height discards the whole size.
  const Case cases[] = {
      {"\x1b[6;20;10t", {10, 20}},
      {"\x1b[6;255;1t", {1, 255}},
      {"\x1b[6;3000;3000t", {}},
      {"\x1b[6;1000;8t", {}},
      {"\x1b[6;16;256t", {}},
      {"\x1b[6;30000000;30000000t", {}},
      {"\x1b[6;99999999999999999999999;8t", {}},
      {"\x1b[6;16;0t", {}},
      {"\x1b[6;;8t", {}},
      {"\x1b[6;-16;8t", {}},
      {"\x1b[4;400;640t", {}},  // the window's size, not a cell's
  };
  for (const Case& c : cases) {
    // The attributes reply added to each case ends the wait, so an empty cell here comes from the
    // size reply and not from a timeout.
    TerminalKeyboard keyboard(
        std::make_unique<testing::PausedInput>(std::vector<Piece>{{0, c.reply + "\x1b[?1c"}}));
    PipeTerminal terminal;
    EXPECT_EQ(askTerminal(keyboard, terminal.out(), true, 200).cell, c.cell) << c.reply.substr(1);
  }
  // One side of 2^40 empties the size although the other, 16, is in range.
  EXPECT_EQ(believableCell(int64_t{1} << 40, 16), CellSize{});
}

TEST(TerminalQuery, AsksAtARealDescriptorAndKeepsWhatWasTypedInOrder) {
  PipeTerminal terminal;
  // Sent before the question is asked, so the replies are already waiting and the two keys in
  // front of them must be kept for later.
  terminal.send("xy\x1b[6;16;8t\x1b[?62;4c");
  terminal.send("z");  // after the reply: left for the keyboard to read
  TerminalKeyboard keyboard(terminal.in());
  const TerminalAnswers answers = askTerminal(keyboard, terminal.out(), true, 200);
  EXPECT_EQ(terminal.written(), "\x1b[16t\x1b[c");
  EXPECT_TRUE(answers.attributesAnswered);
  EXPECT_TRUE(answers.sixel);
  EXPECT_EQ(answers.cell, (CellSize{8, 16}));
  // A reply that comes later, among keys, is no key either.
  terminal.send("a\x1b[?63;1;2;3;4;6;9;15;16;22;28c\x1b[6;20;10tb\x1b[B");
  // Without this keysFrom() would wait for more input and not return.
  terminal.hangUp();
  const std::vector<std::string> expected = {"x", "y", "z", "a", "b", keys::kDown};
  EXPECT_EQ(keysFrom(keyboard), expected);
}

TEST(TerminalQuery, ATerminalThatDoesNotAnswerIsWaitedForOnlyAWhile) {
  PipeTerminal terminal;
  terminal.send("q\x1b[");  // keys, the last unfinished
  TerminalKeyboard keyboard(terminal.in());
  // With false only the attributes are asked for, and the wait of 50 ms runs out because nothing
  // answers.
  const TerminalAnswers answers = askTerminal(keyboard, terminal.out(), false, 50);
  EXPECT_EQ(terminal.written(), "\x1b[c");
  EXPECT_FALSE(answers.attributesAnswered);
  EXPECT_FALSE(answers.sixel);
  terminal.hangUp();
  // The sequence begun before the wait is still pending when the input ends, and then comes out as
  // one unknown key.
  const std::vector<std::string> expected = {"q", KeyDecoder::kUnknownKey};
  EXPECT_EQ(keysFrom(keyboard), expected);
}

}  // namespace
}  // namespace travero
