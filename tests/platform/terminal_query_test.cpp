/*
 * Checks that a terminal's replies are separated from keys typed at the same time, with no key
 * lost or reordered. ReplyScanner is fed bytes directly, while askTerminal talks to a pair of
 * pipes that play the terminal; the reply can be written before the question because the pipe
 * holds it until it is read. Bytes that are no reply come back as typed, and the last tests give
 * such bytes to a TerminalKeyboard, which must deliver them before what its descriptor still
 * holds.
 */
#include "platform/terminal_query.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/terminal_keyboard.h"

namespace travero {
namespace {

// One input and what must come of it. A cell size of 0 by 0 means that none was reported; the
// reply names the height first, so "6;20;10t" gives width 10 and height 20. The typed bytes are
// the input with the recognised replies cut out.
struct ScanCase {
  const char* what;
  std::string bytes;
  bool answered;
  bool sixel;
  int cellWidth, cellHeight;
  std::string typed;
};

TEST(ReplyScanner, SortsRepliesFromTheKeysTypedMeanwhile) {
  const ScanCase cases[] = {
      {"a terminal with sixel", "\x1b[?62;4;6;22c", true, true, 0, 0, ""},
      {"one without", "\x1b[?1;2c", true, false, 0, 0, ""},
      {"4 only as a whole attribute", "\x1b[?64;14;44c", true, false, 0, 0, ""},
      {"4 alone", "\x1b[?4c", true, true, 0, 0, ""},
      {"the cell size first", "\x1b[6;20;10t\x1b[?63;4c", true, true, 10, 20, ""},
      {"keys before and after", "ab\x1b[?62;4c\r", true, true, 0, 0, "ab\r"},
      {"escape sequences of keys are keys", "\x1b[A\x1b[1;5C\x1bOP\x1b[?62;4c\x1b[3~", true, true,
       0, 0, "\x1b[A\x1b[1;5C\x1bOP\x1b[3~"},
      {"a lone Escape, then Escape and a letter", "\x1b\x1bx\x1b[?1;2c", true, false, 0, 0,
       "\x1b\x1bx"},
      {"an Escape just before the reply", "\x1b\x1b[?62;4c", true, true, 0, 0, "\x1b"},
      {"UTF-8 keys", "\xc3\xa9\x1b[?62;4c", true, true, 0, 0, "\xc3\xa9"},
      {"no reply, and an unfinished sequence", "x\x1b[1;", false, false, 0, 0, "x\x1b[1;"},
      {"another report is no answer", "\x1b[8;25;80t", false, false, 0, 0, "\x1b[8;25;80t"},
      {"a control byte breaks a sequence", "\x1b[1\r", false, false, 0, 0, "\x1b[1\r"},
  };
  for (const ScanCase& c : cases) {
    // Whole, and byte by byte as a slow line delivers it.
    for (bool bytewise : {false, true}) {
      ReplyScanner scanner;
      if (bytewise) {
        // The view covers only the loop's copy of one byte, so a sequence split over calls is
        // recognised only if the scanner keeps its own copy of the earlier bytes.
        for (char b : c.bytes) scanner.take(std::string_view(&b, 1));
      } else {
        scanner.take(c.bytes);
      }
      // No more bytes will come, so a sequence still open counts as typed: "x", Escape, "[1;" must
      // come back entire.
      scanner.finish();
      const TerminalAnswers& a = scanner.answers();
      EXPECT_EQ(a.attributesAnswered, c.answered) << c.what;
      EXPECT_EQ(a.sixel, c.sixel) << c.what;
      EXPECT_EQ(a.cellWidth, c.cellWidth) << c.what;
      EXPECT_EQ(a.cellHeight, c.cellHeight) << c.what;
      EXPECT_EQ(scanner.takeTyped(), c.typed) << c.what;
      EXPECT_EQ(scanner.takeTyped(), "") << c.what;  // handed out once
    }
  }
}

// The text is passed without its leading Escape. "[?" is enough to tell a report, even unfinished,
// while "[" alone could still begin a key such as "[A".
TEST(TerminalQuery, ReportsAreToldFromKeys) {
  EXPECT_TRUE(isTerminalReport("[?62;4c"));
  EXPECT_TRUE(isTerminalReport("[?"));
  EXPECT_TRUE(isTerminalReport("[6;20;10t"));
  EXPECT_FALSE(isTerminalReport("[A"));
  EXPECT_FALSE(isTerminalReport("[3~"));
  EXPECT_FALSE(isTerminalReport("OP"));
  EXPECT_FALSE(isTerminalReport("["));
}

// A terminal in two pipes: what the program writes, and what it reads.
class PipeTerminal {
 public:
  PipeTerminal() {
    EXPECT_EQ(pipe(toProgram_), 0);
    EXPECT_EQ(pipe(fromProgram_), 0);
    // The write end stays open in this same process, so a drained pipe never reports its end;
    // without O_NONBLOCK the last read in written() would hang.
    fcntl(fromProgram_[0], F_SETFL, O_NONBLOCK);
  }
  ~PipeTerminal() {
    for (int fd : {toProgram_[0], toProgram_[1], fromProgram_[0], fromProgram_[1]}) close(fd);
  }
  int in() const { return toProgram_[0]; }
  int out() const { return fromProgram_[1]; }
  void send(const std::string& bytes) {
    EXPECT_EQ(write(toProgram_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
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

TEST(TerminalQuery, AsksAndKeepsWhatWasTypedInOrder) {
  PipeTerminal terminal;
  terminal.send("xy\x1b[6;16;8t\x1b[?62;4c");
  terminal.send("z");  // after the reply: left for the keyboard to read
  std::string typed = "w";
  const TerminalAnswers answers = askTerminal(terminal.in(), terminal.out(), true, 200, typed);
  // The cell size is asked for first and the attributes last; the next test passes false and
  // expects the attributes question alone.
  EXPECT_EQ(terminal.written(), "\x1b[16t\x1b[c");
  EXPECT_TRUE(answers.attributesAnswered);
  EXPECT_TRUE(answers.sixel);
  EXPECT_EQ(answers.cellWidth, 8);
  EXPECT_EQ(answers.cellHeight, 16);
  // Typed before the question, during it, and (read in the same piece) after.
  EXPECT_EQ(typed, "wxyz");
}

TEST(TerminalQuery, ATerminalThatDoesNotAnswerIsWaitedForOnlyAWhile) {
  PipeTerminal terminal;
  terminal.send("q\x1b[");  // keys, the last unfinished
  std::string typed;
  // The pipe's write end is still open, so no end of input cuts the wait short: only its limit of
  // 50 does. The unfinished sequence must then be kept as typed.
  const TerminalAnswers answers = askTerminal(terminal.in(), terminal.out(), false, 50, typed);
  EXPECT_EQ(terminal.written(), "\x1b[c");
  EXPECT_FALSE(answers.attributesAnswered);
  EXPECT_FALSE(answers.sixel);
  EXPECT_EQ(typed, "q\x1b[");
}

std::vector<std::string> keysFrom(TerminalKeyboard& keyboard) {
  std::vector<std::string> keys;
  while (auto key = keyboard.readKey()) keys.push_back(*key);
  return keys;
}

TEST(TerminalQuery, TheKeyboardGetsTheKeptKeysFirstAndSkipsLateReports) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // A reply that came after its wait, and one for the cell size, among keys.
  const std::string later = "a\x1b[?63;1;2;3;4;6;9;15;16;22;28c\x1b[6;20;10tb\x1b[B";
  ASSERT_EQ(write(fds[1], later.data(), later.size()), static_cast<ssize_t>(later.size()));
  // With the write end closed, the reads meet the end of input after the buffered bytes, which
  // lets the loop in keysFrom finish.
  close(fds[1]);
  TerminalKeyboard keyboard(fds[0]);
  keyboard.keepTyped("\x1b[A");
  keyboard.keepTyped("Q");
  // The arrow keys become a zero byte and a letter: "[A" gives H and "[B" gives P. The length 2 is
  // passed because the zero byte would otherwise end the literal at once. Neither report may leave
  // a key, not even one of its digits.
  const std::vector<std::string> expected = {std::string("\0H", 2), "Q", "a", "b",
                                             std::string("\0P", 2)};
  EXPECT_EQ(keysFrom(keyboard), expected);
  close(fds[0]);
}

TEST(TerminalQuery, AKeptEscapeJoinsTheRestOfItsSequence) {
  // The wait ended between the Escape of a key and the rest of it.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "[D", 2), 2);
  close(fds[1]);
  TerminalKeyboard keyboard(fds[0]);
  keyboard.keepTyped("\x1b");
  // Kept Escape and piped "[D" make a single key; handled apart, they would give several.
  const std::vector<std::string> expected = {std::string("\0K", 2)};
  EXPECT_EQ(keysFrom(keyboard), expected);
  close(fds[0]);
}

}  // namespace
}  // namespace travero
