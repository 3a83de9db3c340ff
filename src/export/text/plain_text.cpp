// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/plain_text.h"

#include <algorithm>

namespace travero {

namespace {

bool continues(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The byte where the character after the first `characters` of `text` begins.
size_t byteOfCharacter(std::string_view text, size_t characters) {
  size_t at = 0;
  for (size_t n = 0; at < text.size() && n < characters; ++n) {
    ++at;
    while (at < text.size() && continues(text[at])) ++at;
  }
  return at;
}

}  // namespace

size_t textWidth(std::string_view utf8) {
  size_t width = 0;
  for (char byte : utf8) width += continues(byte) ? 0 : 1;
  return width;
}

std::string columnLine(const std::vector<TextColumn>& columns) {
  std::string line;
  size_t used = 0;  // characters in line
  size_t edge = 0;  // where the column begins
  for (const TextColumn& c : columns) {
    const size_t width = textWidth(c.text);
    const size_t wanted = c.right && width < c.width ? edge + c.width - width : edge;
    // A text pushed along by a wide one before it keeps a blank from it.
    const size_t start = std::max(wanted, used == 0 ? 0 : used + 1);
    line.append(start - used, ' ');
    line += c.text;
    used = start + width;
    edge += c.width + 1;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::vector<std::string> wrapWords(const std::vector<std::string>& words, size_t indent,
                                   size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t used = 0;
  bool fresh = true;  // no word on the line yet
  const auto newLine = [&] {
    line.assign(lines.empty() ? 0 : indent, ' ');
    used = line.size();
    fresh = true;
  };
  newLine();
  for (const std::string& whole : words) {
    std::string_view word = whole;
    size_t wordWidth = textWidth(word);
    if (wordWidth == 0) continue;
    if (!fresh && used + 1 + wordWidth > width) {
      lines.push_back(line);
      newLine();
    }
    if (!fresh) {
      line += ' ';
      ++used;
    }
    // Only a word longer than a whole line is broken.
    while (used + wordWidth > width) {
      const size_t cut = byteOfCharacter(word, width - used);
      line += word.substr(0, cut);
      lines.push_back(line);
      newLine();
      word = word.substr(cut);
      wordWidth = textWidth(word);
    }
    line += word;
    used += wordWidth;
    fresh = false;
  }
  if (!fresh || lines.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> textWords(std::string_view text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

std::vector<std::string> wrapText(std::string_view text, size_t indent, size_t width) {
  return wrapWords(textWords(text), indent, width);
}

}  // namespace travero
