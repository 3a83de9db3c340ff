// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/line_prompt.h"

#include <cmath>

#include "core/number_scanner.h"
#include "platform/ascii.h"

namespace travero {

// Turns a typed line into typed values, asking again until every value can be read. splitItems
// walks the line once with a single position, one round per requested kind, and reports failure by
// code. promptItems owns the loop that prints, reads and retries, and the single-value helpers ask
// it for one kind. promptWholeLine bypasses the splitting, so commas and quotes stay in its
// result.
SplitError splitItems(std::string_view line, const std::vector<ItemKind>& kinds,
                      std::vector<PromptItem>& items) {
  // Fresh items wipe what a failed attempt left behind, and an item left blank keeps these
  // defaults.
  items.assign(kinds.size(), PromptItem{});
  size_t pos = 0;
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (k > 0) {
      if (pos >= line.size() || line[pos] != ',') return SplitError::kRedo;  // too few items
      ++pos;
    }
    while (pos < line.size() && kLinePromptBlanks.contains(line[pos])) ++pos;
    if (kinds[k] == ItemKind::kText) {
      if (pos < line.size() && line[pos] == '"') {
        size_t close = line.find('"', pos + 1);
        if (close == std::string_view::npos) {
          // An unclosed quote takes the rest of the line, commas and trailing blanks included.
          items[k].text = std::string(line.substr(pos + 1));
          pos = line.size();
        } else {
          // A closed quote protects commas: "a,b",5 gives the text a,b and then 5.
          items[k].text = std::string(line.substr(pos + 1, close - pos - 1));
          pos = close + 1;
        }
      } else {
        size_t end = line.find(',', pos);
        if (end == std::string_view::npos) end = line.size();
        std::string_view item = line.substr(pos, end - pos);
        while (!item.empty() && kLinePromptBlanks.contains(item.back())) item.remove_suffix(1);
        items[k].text = std::string(item);
        pos = end;
      }
    } else if (pos < line.size() && line[pos] != ',') {
      const ScannedNumber number = scanNumber(line.substr(pos), kLinePromptNumbers);
      if (!number.found) return SplitError::kRedo;
      pos += number.used;
      if (kinds[k] == ItemKind::kWholeNumber) {
        // Rounding comes before the range check. In the default rounding mode halves go to even,
        // so 2.5 gives 2, -32768.5 passes as -32768, and 32767.5 becomes 32768 and overflows.
        double rounded = std::nearbyint(number.value);
        if (rounded < -32768 || rounded > 32767) return SplitError::kOverflow;
        items[k].whole = static_cast<int>(rounded);
      } else {
        // Checked while still a double, as converting a value beyond float's range is undefined.
        // The infinity scanned from 1E999 stops here too.
        if (std::fabs(number.value) > 3.4028234663852886e38) return SplitError::kOverflow;
        items[k].decimal = static_cast<float>(number.value);
      }
    }
    // Only blanks may stand between an item and what follows.
    while (pos < line.size() && kLinePromptBlanks.contains(line[pos])) ++pos;
    if (pos < line.size() && line[pos] != ',') return SplitError::kRedo;
  }
  if (pos < line.size()) return SplitError::kRedo;  // more items than variables
  return SplitError::kNone;
}

std::vector<PromptItem> promptItems(Console& console, std::string_view prompt, PromptMark mark,
                                    const std::vector<ItemKind>& kinds, EscapeKey escape) {
  std::vector<PromptItem> items;
  for (;;) {
    console.print(prompt);
    if (mark == PromptMark::kWithQuestionMark) console.print("? ");
    std::string line = console.readLine(escape);
    SplitError error = splitItems(line, kinds, items);
    if (error == SplitError::kNone) return items;
    if (error == SplitError::kOverflow) console.printLine("Overflow");
    console.printLine("Redo from start");
  }
}

std::string promptText(Console& console, std::string_view prompt, PromptMark mark,
                       EscapeKey escape) {
  // Element 0 exists because promptItems returns only after a split that made one item per kind.
  return promptItems(console, prompt, mark, {ItemKind::kText}, escape)[0].text;
}

float promptDecimal(Console& console, std::string_view prompt, PromptMark mark) {
  return promptItems(console, prompt, mark, {ItemKind::kDecimal})[0].decimal;
}

int promptWholeNumber(Console& console, std::string_view prompt, PromptMark mark) {
  return promptItems(console, prompt, mark, {ItemKind::kWholeNumber})[0].whole;
}

std::string promptWholeLine(Console& console, std::string_view prompt) {
  console.print(prompt);
  return console.readLine();
}

}  // namespace travero
