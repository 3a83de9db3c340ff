// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/line_prompt.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace travero {
namespace {

using K = ItemKind;

// Feeds typed lines to splitItems and to the prompt functions and checks what comes back. Each
// SplitCase gives a line, the kinds wanted in order, the expected outcome and the items as text;
// texts stays empty where an error is expected. The prompt tests take their typing from a
// TestPlatform, whose transcript shows prompts, echoed typing and messages in the order they came.
struct SplitCase {
  const char* line;
  std::vector<ItemKind> kinds;
  SplitError error;
  std::vector<std::string> texts;  // expected text items, or numbers as printed by std::to_string
};

// The kind picks the member to read. std::to_string writes a float or double with six decimals, so
// 12.5 has to be listed as "12.500000".
std::string shown(const PromptItem& item, ItemKind kind) {
  if (kind == K::kText) return item.text;
  if (kind == K::kWholeNumber) return std::to_string(item.whole);
  return std::to_string(item.decimal);
}

TEST(SplitItems, SplitsCommasHonoursQuotesAndRejectsStrayText) {
  // Whole numbers run from -32768 to 32767, so 32768 overflows, as does 1E39 in a decimal, the
  // largest float being about 3.4E38.
  const SplitCase cases[] = {
      {"", {K::kDecimal}, SplitError::kNone, {"0.000000"}},
      {"", {K::kText}, SplitError::kNone, {""}},
      {"12abc", {K::kDecimal}, SplitError::kRedo, {}},
      {"  12.5  ", {K::kDecimal}, SplitError::kNone, {"12.500000"}},
      {"-1.5E2", {K::kDecimal}, SplitError::kNone, {"-150.000000"}},
      {"2D3", {K::kDecimal}, SplitError::kNone, {"2000.000000"}},
      {"1 2", {K::kDecimal}, SplitError::kRedo, {}},
      {".", {K::kDecimal}, SplitError::kRedo, {}},
      {"1,2", {K::kDecimal}, SplitError::kRedo, {}},  // more items than variables
      {"1", {K::kDecimal, K::kDecimal}, SplitError::kRedo, {}},
      {"1,2", {K::kDecimal, K::kDecimal}, SplitError::kNone, {"1.000000", "2.000000"}},
      {"A,B", {K::kText}, SplitError::kRedo, {}},
      {"\"A,B\"", {K::kText}, SplitError::kNone, {"A,B"}},
      {"\"A,B\" x", {K::kText}, SplitError::kRedo, {}},
      {"  name with spaces  ", {K::kText}, SplitError::kNone, {"name with spaces"}},
      {"-", {K::kText}, SplitError::kNone, {"-"}},
      {"32767", {K::kWholeNumber}, SplitError::kNone, {"32767"}},
      {"-32768", {K::kWholeNumber}, SplitError::kNone, {"-32768"}},
      {"32768", {K::kWholeNumber}, SplitError::kOverflow, {}},
      {"-40000", {K::kWholeNumber}, SplitError::kOverflow, {}},
      {"1E39", {K::kDecimal}, SplitError::kOverflow, {}},
      {"abc", {K::kWholeNumber}, SplitError::kRedo, {}},
  };
  for (const SplitCase& c : cases) {
    std::vector<PromptItem> items;
    EXPECT_EQ(splitItems(c.line, c.kinds, items), c.error) << c.line;
    // After an error the items are not looked at.
    if (c.error != SplitError::kNone) continue;
    for (size_t i = 0; i < c.texts.size(); ++i) {
      EXPECT_EQ(shown(items[i], c.kinds[i]), c.texts[i]) << c.line;
    }
  }
}

TEST(LinePrompt, AsksAgainAfterRedoFromStartAndOverflow) {
  // Three answers to one question: 12abc is no number, 99999 is above 32767, and 7 is taken.
  testing::TestPlatform tp("12abc\n99999\n7\n");
  int value = promptWholeNumber(tp.console, "How many", PromptMark::kWithQuestionMark);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(tp.transcript(),
            "How many? 12abc\nRedo from start\nHow many? 99999\nOverflow\nRedo from start\n"
            "How many? 7\n");
}

TEST(LinePrompt, WithoutQuestionMarkTheTypingFollowsThePrompt) {
  testing::TestPlatform tp("12.5\n");
  EXPECT_FLOAT_EQ(promptDecimal(tp.console, "North ->", PromptMark::kWithoutQuestionMark), 12.5f);
  EXPECT_EQ(tp.transcript(), "North ->12.5\n");
}

TEST(LinePrompt, WholeLinePromptKeepsTheLineUnchanged) {
  // The comma and the outer blanks must both survive.
  testing::TestPlatform tp("  x, y  \n");
  EXPECT_EQ(promptWholeLine(tp.console, "Remark ->"), "  x, y  ");
}

}  // namespace
}  // namespace travero
