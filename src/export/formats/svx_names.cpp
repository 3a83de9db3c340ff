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

// `base` itself when free, else base_2, base_3, ...; the name is taken.
std::string claim(const std::string& base, int first, std::unordered_set<std::string>& taken) {
  std::string name = first > 1 ? base + "_" + std::to_string(first) : base;
  for (int n = first > 1 ? first + 1 : 2; !taken.insert(name).second; ++n) {
    name = base + "_" + std::to_string(n);
  }
  return name;
}

}  // namespace

std::vector<std::string> svxStationNames(const StationRows& records) {
  std::vector<std::string> names(records.size());
  std::unordered_map<std::string, size_t> firstRow;
  std::vector<bool> repeated(records.size(), false);
  for (size_t i = 0; i < records.size(); ++i) {
    repeated[i] = !firstRow.try_emplace(records[i].name, i).second;
  }
  std::unordered_set<std::string> taken;
  // Valid names first, so that a made-up name never takes a real one.
  for (size_t i = 0; i < records.size(); ++i) {
    if (!repeated[i] && valid(records[i].name)) {
      names[i] = records[i].name;
      taken.insert(names[i]);
    }
  }
  for (size_t i = 0; i < records.size(); ++i) {
    if (!repeated[i] && names[i].empty()) names[i] = claim(madeValid(records[i].name), 1, taken);
  }
  std::unordered_map<std::string, int> seen;
  for (size_t i = 0; i < records.size(); ++i) {
    int occurrence = ++seen[records[i].name];
    if (repeated[i]) names[i] = claim(names[firstRow[records[i].name]], occurrence, taken);
  }
  return names;
}

std::string svxCommentText(std::string_view utf8) {
  std::string out;
  for (char32_t c : decodeUtf8(utf8)) appendUtf8(out, isControlCharacter(c) ? U'\uFFFD' : c);
  return out;
}

}  // namespace travero
