#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/script_keyboard.h"
#include "platform/terminal_keyboard.h"
#include "support/test_platform.h"

namespace travero {
namespace {

TEST(ScriptKeyboard, EveryByteIsAKeyAndEachLineEndOneEnter) {
  ScriptKeyboard keys(std::string("a\r\nb\nc\r\x00;", 10));
  const std::string expected[] = {"a", "\r", "b", "\r", "c", "\r", std::string("\0;", 2)};
  for (const std::string& key : expected) EXPECT_EQ(keys.readKey(), key);
  EXPECT_FALSE(keys.readKey().has_value());
}

TEST(ScriptKeyboard, ALoneNulAtTheEndIsTheEndOfInput) {
  ScriptKeyboard keys(std::string("\0", 1));
  EXPECT_FALSE(keys.readKey().has_value());
}

TEST(ScriptKeyboard, ALinePromptReadsTheBytesToTheLineEndAsTyped) {
  // At a line prompt a NUL is a byte like any other: it must not take the
  // line end that follows it into a key.
  testing::TestPlatform tp(std::string("ab\0\nnext\r\nlast\rx", 16));
  EXPECT_EQ(tp.console.readLine(), std::string("ab\0", 3));
  EXPECT_EQ(tp.console.readLine(), "next");
  EXPECT_EQ(tp.console.readLine(), "last");
  EXPECT_EQ(tp.console.readKey(), "x");
}

TEST(ScriptKeyboard, InputEndingInsideALineShowsWhatWasTyped) {
  testing::TestPlatform tp("half a na");
  tp.console.print("Name ->");
  EXPECT_THROW(tp.console.readLine(), testing::KeysRanOut);
  EXPECT_EQ(tp.transcript(), "Name ->half a na\n");
}

// Bytes as a terminal sends them, through a pipe.
std::vector<std::string> terminalKeys(const std::string& bytes) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fds[1]);
  TerminalKeyboard keyboard(fds[0]);
  std::vector<std::string> keys;
  while (auto key = keyboard.readKey()) keys.push_back(*key);
  close(fds[0]);
  return keys;
}

TEST(TerminalKeyboard, NoKeyIsLostBehindALoneEscapeOrABrokenCharacter) {
  const std::vector<std::string> expected = {"\x1b", "q", "\x1b", "\r", "\xc3", "a", "\xc3\xa9"};
  EXPECT_EQ(terminalKeys("\x1bq\x1b\r\xc3"
                         "a\xc3\xa9"),
            expected);
}

TEST(TerminalKeyboard, EscapeSequencesBecomeTwoCharacterKeys) {
  EXPECT_EQ(keyForEscapeSequence("[D"), std::string("\0K", 2));
  EXPECT_EQ(keyForEscapeSequence("[C"), std::string("\0M", 2));
  EXPECT_EQ(keyForEscapeSequence("OH"), std::string("\0G", 2));
  EXPECT_EQ(keyForEscapeSequence("[4~"), std::string("\0O", 2));
  EXPECT_EQ(keyForEscapeSequence("OP"), std::string("\0;", 2));    // F1
  EXPECT_EQ(keyForEscapeSequence("[21~"), std::string("\0D", 2));  // F10
  EXPECT_EQ(keyForEscapeSequence("[99~"), "");
}

}  // namespace
}  // namespace travero
