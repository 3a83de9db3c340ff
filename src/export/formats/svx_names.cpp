// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/svx_names.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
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

// `base` itself when free, else base_2, base_3, ...: the first name that
// `taken` does not take, from base_`first` on where `first` is above 1.
template <typename Taken>
std::string unclaimed(const std::string& base, int first, Taken taken) {
  std::string name = first > 1 ? base + "_" + std::to_string(first) : base;
  for (int n = first > 1 ? first + 1 : 2; taken(name); ++n) {
    name = base + "_" + std::to_string(n);
  }
  return name;
}

}  // namespace

std::vector<std::string> svxStationNames(const ExportSurvey& survey) {
  const StationRows& records = survey.records;
  // Each row's first row of its name (the program's index gives it; there
  // is no index of the empty name), and its place among the rows of its
  // name, 1 for the first: counted for the names borne more than once.
  std::vector<size_t> firstRow(records.size());
  std::vector<int> occurrence(records.size(), 1);
  std::unordered_map<std::string_view, int> repeats;
  std::optional<size_t> firstEmpty;
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string& name = records[i].name;
    if (name.empty() && !firstEmpty) firstEmpty = i;
    firstRow[i] = name.empty() ? *firstEmpty : static_cast<size_t>(survey.find(name));
    if (firstRow[i] != i) occurrence[i] = ++repeats[name] + 1;
  }
  // A name is taken when a row bears it as its own, valid, first name (the
  // valid names go first, so that a made-up name never takes a real one),
  // or when it was made up for a row.
  std::vector<std::string> names(records.size());
  std::unordered_set<std::string> madeUp;
  auto taken = [&survey, &madeUp](const std::string& name) {
    return survey.find(name) >= 0 || madeUp.contains(name);
  };
  auto makeUp = [&](size_t row, std::string name) {
    names[row] = name;
    madeUp.insert(std::move(name));
  };
  for (size_t i = 0; i < records.size(); ++i) {
    if (occurrence[i] == 1 && valid(records[i].name)) names[i] = records[i].name;
  }
  for (size_t i = 0; i < records.size(); ++i) {
    if (occurrence[i] == 1 && names[i].empty()) {
      makeUp(i, unclaimed(madeValid(records[i].name), 1, taken));
    }
  }
  for (size_t i = 0; i < records.size(); ++i) {
    if (occurrence[i] > 1) makeUp(i, unclaimed(names[firstRow[i]], occurrence[i], taken));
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
