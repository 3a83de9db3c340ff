// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/svx_names.h"

#include <array>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "export/text/text_encoding.h"

namespace travero {

namespace {

bool allowed(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool valid(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!allowed(c)) return false;
  }
  return true;
}

std::string madeValid(std::string_view name) {
  if (name.empty()) return "_";
  std::string out;
  for (char c : name) {
    if (allowed(c)) {
      out += c;
    } else {
      std::array<char, 4> hex{};
      std::snprintf(hex.data(), hex.size(), "%02X", static_cast<unsigned char>(c));
      out += '_';
      out += hex.data();
    }
  }
  return out;
}

// `base` itself when free, else base_2, base_3, ...: the first name not
// in `taken`, from base_`first` on where `first` is above 1.
std::string unclaimed(const std::string& base, int first,
                      const std::unordered_set<std::string_view>& taken) {
  std::string name = first > 1 ? base + "_" + std::to_string(first) : base;
  for (int n = first > 1 ? first + 1 : 2; taken.contains(name); ++n) {
    name = base + "_" + std::to_string(n);
  }
  return name;
}

}  // namespace

std::vector<std::string> svxStationNames(const StationRows& records) {
  // Each name's first row, and each row's place among the rows of its name
  // (1 for the first). The keys are the records' own names.
  struct Seen {
    size_t firstRow;
    int rows;
  };
  std::unordered_map<std::string_view, Seen> byName;
  byName.reserve(records.size());
  std::vector<int> occurrence(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    Seen& seen = byName.try_emplace(records[i].name, Seen{i, 0}).first->second;
    occurrence[i] = ++seen.rows;
  }
  // Every name is set once and never moves, so the names taken are kept
  // as views of them.
  std::vector<std::string> names(records.size());
  std::unordered_set<std::string_view> taken;
  taken.reserve(records.size());
  auto take = [&](size_t row, std::string name) {
    names[row] = std::move(name);
    taken.insert(names[row]);
  };
  // Valid names first, so that a made-up name never takes a real one.
  for (size_t i = 0; i < records.size(); ++i) {
    if (occurrence[i] == 1 && valid(records[i].name)) take(i, records[i].name);
  }
  for (size_t i = 0; i < records.size(); ++i) {
    if (occurrence[i] == 1 && names[i].empty()) {
      take(i, unclaimed(madeValid(records[i].name), 1, taken));
    }
  }
  for (size_t i = 0; i < records.size(); ++i) {
    if (occurrence[i] > 1) {
      take(i, unclaimed(names[byName.at(records[i].name).firstRow], occurrence[i], taken));
    }
  }
  return names;
}

std::string svxCommentText(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = nextCharacter(utf8, i);
    appendUtf8(out, isControlCharacter(c) ? U'\uFFFD' : c);
  }
  return out;
}

}  // namespace travero
