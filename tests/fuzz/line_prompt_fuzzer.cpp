// SPDX-License-Identifier: GPL-2.0-or-later
// The line prompt. The input's first byte chooses one to four items and
// their kinds (text, decimal, whole number) and the second how the rest is
// used:
//  - as typed lines (split at LF): each line is split into items; the prompt
//    is then answered with the lines in turn and must take exactly those up
//    to the first good one, say "Redo from start" (and "Overflow" before it)
//    once for each bad one, and return the good one's items;
//  - as items: texts, decimals and whole numbers are made from the bytes,
//    written into a line in any form the prompt must read (bare or quoted
//    texts, number text, shortest forms, blanks around the commas, whole
//    numbers and decimals too large), and the line must split into those
//    same items, or give "Overflow" for the first number too large.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/line_prompt.h"
#include "core/number_text.h"
#include "fuzz_check.h"
#include "platform/console.h"
#include "platform/text_screen.h"
#include "platform/transcript_display.h"

namespace {

using travero::ItemKind;
using travero::PromptItem;
using travero::SplitError;
using travero::fuzzing::fail;
using travero::fuzzing::InputBytes;

// Typed lines handed to the line prompt one by one, counted.
class LineKeys : public travero::KeyboardDevice {
 public:
  explicit LineKeys(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  std::optional<std::string> readKey() override { return std::nullopt; }
  bool scripted() const override { return true; }
  bool readTypedLine(std::string& line, bool& cut) override {
    line.clear();
    cut = false;
    if (taken_ == lines_.size()) return false;
    line = lines_[taken_++];
    return true;
  }
  size_t taken() const { return taken_; }

 private:
  std::vector<std::string> lines_;
  size_t taken_ = 0;
};

std::vector<ItemKind> kindsFrom(InputBytes& input) {
  const uint8_t choice = input.byte();
  std::vector<ItemKind> kinds;
  const int count = 1 + (choice & 3);
  for (int i = 0; i < count; ++i) {
    switch (choice >> (2 + 2 * i) & 3) {
      case 1:
        kinds.push_back(ItemKind::kDecimal);
        break;
      case 2:
        kinds.push_back(ItemKind::kWholeNumber);
        break;
      default:
        kinds.push_back(ItemKind::kText);
        break;
    }
  }
  return kinds;  // a fourth item is always a text: the byte has no bits left
}

bool sameItem(const PromptItem& a, const PromptItem& b, ItemKind kind) {
  switch (kind) {
    case ItemKind::kText:
      return a.text == b.text;
    case ItemKind::kDecimal:
      return a.decimal == b.decimal || (std::isnan(a.decimal) && std::isnan(b.decimal));
    case ItemKind::kWholeNumber:
      return a.whole == b.whole;
  }
  return false;
}

void checkItems(SplitError error, const std::vector<PromptItem>& items,
                const std::vector<ItemKind>& kinds, const std::string& line) {
  if (items.size() != kinds.size()) fail("splitItems", "not one item a kind for: " + line);
  if (error != SplitError::kNone) return;
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (kinds[k] == ItemKind::kDecimal) {
      if (!std::isfinite(items[k].decimal)) fail("splitItems", "a decimal no number for: " + line);
    } else if (kinds[k] == ItemKind::kWholeNumber) {
      if (!(items[k].whole >= -32768 && items[k].whole <= 32767))
        fail("splitItems", "a whole number out of range for: " + line);
    }
  }
}

size_t countRows(const std::string& transcript, const std::string& row) {
  std::istringstream in(transcript);
  size_t count = 0;
  for (std::string line; std::getline(in, line);) count += line == row ? 1 : 0;
  return count;
}

// Each line is at most 70 bytes, so that with the prompt it never wraps and
// no row of the transcript but the program's own can read "Redo from start".
void typedLines(const std::vector<ItemKind>& kinds, InputBytes& input, bool questionMark) {
  std::vector<std::string> lines;
  std::string rest = input.rest();
  for (size_t start = 0; start <= rest.size() && lines.size() < 40;) {
    size_t end = rest.find('\n', start);
    if (end == std::string::npos) end = rest.size();
    lines.push_back(rest.substr(start, std::min<size_t>(end - start, 70)));
    start = end + 1;
  }

  size_t good = lines.size();  // the first line that splits well
  size_t overflows = 0;
  std::vector<PromptItem> expected;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<PromptItem> items;
    const SplitError error = travero::splitItems(lines[i], kinds, items);
    checkItems(error, items, kinds, lines[i]);
    std::vector<PromptItem> again;
    if (travero::splitItems(lines[i], kinds, again) != error)
      fail("splitItems", "two answers for: " + lines[i]);
    if (error == SplitError::kNone) {
      good = i;
      expected = items;
      break;
    }
    if (error == SplitError::kOverflow) ++overflows;
  }

  travero::TextScreen screen;
  LineKeys keys(lines);
  std::ostringstream out;
  travero::TranscriptDisplay display(out, screen);
  travero::Console console(screen, keys, display);
  std::vector<PromptItem> items;
  bool ended = false;
  try {
    items = travero::promptItems(console, "Items",
                                 questionMark ? travero::PromptMark::kWithQuestionMark
                                              : travero::PromptMark::kWithoutQuestionMark,
                                 kinds);
  } catch (const travero::InputEnded&) {
    ended = true;
  }
  display.finish(screen);
  const std::string transcript = out.str();

  if (ended != (good == lines.size())) fail("promptItems", "did not stop at the first good line");
  const size_t bad = ended ? lines.size() : good;
  if (keys.taken() != (ended ? lines.size() : good + 1))
    fail("promptItems", "took more lines than it needed");
  if (countRows(transcript, "Redo from start") != bad)
    fail("promptItems", "not one \"Redo from start\" a bad line:\n" + transcript);
  if (countRows(transcript, "Overflow") != overflows)
    fail("promptItems", "not one \"Overflow\" a number too large:\n" + transcript);
  if (!ended) {
    for (size_t k = 0; k < kinds.size(); ++k) {
      if (!sameItem(items[k], expected[k], kinds[k]))
        fail("promptItems", "items other than splitItems gives for: " + lines[good]);
    }
  }
}

std::string blanks(InputBytes& input) {
  const uint8_t b = input.byte();
  static constexpr const char* kBlanks[] = {"", "", " ", "\t", "  ", " \t "};
  return kBlanks[b % 6];
}

std::string trimmedNumberText(float value) {
  std::string text = travero::numberText(value);
  text.pop_back();
  if (text[0] == ' ') text.erase(0, 1);
  return text;
}

void writtenItems(const std::vector<ItemKind>& kinds, InputBytes& input) {
  std::string line = blanks(input);
  std::vector<PromptItem> expected(kinds.size());
  bool tooLarge = false;
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (k > 0) line += blanks(input) + "," + blanks(input);
    const uint8_t form = input.byte();
    if (kinds[k] == ItemKind::kText) {
      std::string text;
      for (int n = input.byte() % 16; n > 0; --n) {
        char c = static_cast<char>(input.byte());
        // A quote cannot be typed inside a text item, nor a line end.
        if (c == '"' || c == '\n' || c == '\r') c = 'q';
        text += c;
      }
      const bool needsQuotes = text.find(',') != std::string::npos ||
                               (!text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                                                  text.back() == ' ' || text.back() == '\t'));
      if (needsQuotes || (form & 1) != 0) {
        line += '"' + text + '"';
      } else {
        line += text;
      }
      expected[k].text = text;
    } else if (kinds[k] == ItemKind::kDecimal) {
      float value = input.floatBits();
      if (!std::isfinite(value)) value = 0;
      if ((form & 3) == 3 && !tooLarge) {
        line += (form & 4) != 0 ? "-1E39" : "4D38";
        tooLarge = true;
        continue;
      }
      char shortest[32];
      std::snprintf(shortest, sizeof shortest, "%.9g", value);
      // Number text reads back to its seven digits; nine digits to the value.
      // The nine digits of the largest float lie beyond it, and a typed
      // value beyond it overflows: that one is typed as number text.
      if ((form & 1) != 0 || std::fabs(std::strtod(shortest, nullptr)) > FLT_MAX) {
        line += (form & 2) != 0 ? travero::numberText(value) : trimmedNumberText(value);
        std::vector<PromptItem> items;
        if (travero::splitItems(trimmedNumberText(value), {ItemKind::kDecimal}, items) !=
            SplitError::kNone)
          fail("splitItems", "does not read number text " + trimmedNumberText(value));
        if (travero::numberText(items[0].decimal) != travero::numberText(value))
          fail("splitItems",
               "reads number text " + trimmedNumberText(value) + " as another figure");
        expected[k].decimal = items[0].decimal;
      } else {
        line += shortest;
        expected[k].decimal = value;
      }
    } else {
      int value = static_cast<int16_t>(input.byte() << 8 | input.byte());
      if ((form & 3) == 3 && !tooLarge) {
        // Beyond 16 bits by 1 .. 2^24.
        const long beyond = 32768L + (input.byte() << 16 | input.byte() << 8 | input.byte());
        line += std::to_string((form & 4) != 0 ? -beyond - 1 : beyond);
        tooLarge = true;
        continue;
      }
      line += (form & 1) != 0 ? travero::wholeNumberText(value) : std::to_string(value);
      expected[k].whole = value;
    }
  }
  line += blanks(input);

  std::vector<PromptItem> items;
  const SplitError error = travero::splitItems(line, kinds, items);
  if (tooLarge) {
    if (error != SplitError::kOverflow) fail("splitItems", "no \"Overflow\" for: " + line);
    return;
  }
  if (error != SplitError::kNone) fail("splitItems", "does not read back: " + line);
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (!sameItem(items[k], expected[k], kinds[k]))
      fail("splitItems", "item " + std::to_string(k + 1) + " reads back otherwise from: " + line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputBytes input(data, size);
  const std::vector<ItemKind> kinds = kindsFrom(input);
  const uint8_t mode = input.byte();
  if ((mode & 1) == 0) {
    typedLines(kinds, input, (mode & 2) == 0);
  } else {
    writtenItems(kinds, input);
  }
  return 0;
}
