#include <gtest/gtest.h>

#include <string>

#include "platform/script_keyboard.h"
#include "platform/terminal_keyboard.h"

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
