// SPDX-License-Identifier: GPL-2.0-or-later
// Line prompts: a prompt text, "? " when the prompt is with question mark,
// then one typed line split into comma-separated items, one per variable.
// A bad number, a wrong item count or stray text after an item gives
// "Redo from start"; a whole number outside -32768..32767 gives "Overflow"
// then "Redo from start"; the prompt is then asked again until it is
// answered well. An empty line gives 0 or the empty text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace travero {

enum class PromptMark { kWithQuestionMark, kWithoutQuestionMark };

enum class ItemKind { kText, kDecimal, kWholeNumber };

struct PromptItem {
  std::string text;   // kText
  float decimal = 0;  // kDecimal
  int whole = 0;      // kWholeNumber
};

enum class SplitError { kNone, kRedo, kOverflow };

// Splits a typed line into items of the given kinds. Exposed for tests.
SplitError splitItems(std::string_view line, const std::vector<ItemKind>& kinds,
                      std::vector<PromptItem>& items);

// Asks until the line gives one item per kind. At a terminal Escape clears
// the line, or with kEndsLine answers keys::kEscape (see Console::readLine).
std::vector<PromptItem> promptItems(Console& console, std::string_view prompt, PromptMark mark,
                                    const std::vector<ItemKind>& kinds,
                                    EscapeKey escape = EscapeKey::kClearsLine);

std::string promptText(Console& console, std::string_view prompt, PromptMark mark,
                       EscapeKey escape = EscapeKey::kClearsLine);
float promptDecimal(Console& console, std::string_view prompt, PromptMark mark);
int promptWholeNumber(Console& console, std::string_view prompt, PromptMark mark);

// Whole-line prompt: the prompt text (never "? ") and the line as typed.
std::string promptWholeLine(Console& console, std::string_view prompt);

}  // namespace travero
