// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/dialogue.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace travero {
namespace {

// Checks the one-key questions of the program by feeding keys to a test platform and comparing
// both the returned key and the whole transcript. The default letter is printed as the last
// character of the question, and askKey() works on that position.
TEST(AskKey, TheTypedKeyOverwritesTheDefaultLetter) {
  testing::TestPlatform tp("n");
  tp.console.print("Wanna save it first? Y");
  EXPECT_EQ(askKey(tp.console), "N");
  EXPECT_EQ(tp.transcript(), "Wanna save it first? N\n");
}

// Enter comes back as a carriage return, not as the default letter, so the caller has to treat
// "\r" as the default.
TEST(AskKey, EnterLeavesTheDefaultAndOneEmptyLine) {
  testing::TestPlatform tp("\n");
  tp.console.print("Wanna save it first? Y");
  EXPECT_EQ(askKey(tp.console), "\r");
  tp.console.print("next");
  EXPECT_EQ(tp.transcript(), "Wanna save it first? Y\n\nnext\n");
}

TEST(AskKey, AtColumnOneItEndsTheLineFirst) {
  testing::TestPlatform tp("y");
  tp.console.printLine("Question");
  EXPECT_EQ(askKey(tp.console), "Y");
  EXPECT_EQ(tp.transcript(), "Question\n\nY\n");
}

TEST(AskKey, AFunctionKeyMatchesNoLetter) {
  // The length is given because the key begins with a zero character, at which a plain literal
  // would end.
  testing::TestPlatform tp(std::string("\0;", 2));
  tp.console.print("Go? Y");
  EXPECT_EQ(askKey(tp.console), std::string("\0;", 2));
}

TEST(UpperCaseKey, OnlyLettersAToZChange) {
  EXPECT_EQ(upperCaseKey("a"), "A");
  EXPECT_EQ(upperCaseKey("z"), "Z");
  EXPECT_EQ(upperCaseKey("*"), "*");
  EXPECT_EQ(upperCaseKey("\r"), "\r");
  // Two characters are not a letter key and stay as they are.
  EXPECT_EQ(upperCaseKey("ab"), "ab");
}

TEST(PauseForKey, HidesTheKeyAndEndsWithTheInvertedQuestionMark) {
  testing::TestPlatform tp("q");
  EXPECT_EQ(pauseForKey(tp.console), "q");
  EXPECT_EQ(tp.transcript(), "Stroke my key. ¿\n");
}

TEST(AnnounceThinking, BellsThenSaysSo) {
  testing::TestPlatform tp;
  announceThinking(tp.console);
  EXPECT_EQ(tp.transcript(), "\aQUIET! I'm thinking.\n");
}

}  // namespace
}  // namespace travero
