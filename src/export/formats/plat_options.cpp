// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_options.h"

#include <array>

#include "platform/ascii.h"

namespace travero {

namespace {

// Keeps the papers in one table, from which the size, the lookup by name and the list for messages
// are all read. A new paper needs an enumerator and a row.
struct PaperRow {
  Paper paper;
  std::string_view name;
  PaperSize size;
};

// ISO sizes are millimetres: 72 / 25.4 points each.
constexpr double kPointsPerMillimetre = 72 / 25.4;

// The row order is the order paperNameList() gives, and the first row is rowOf()'s fallback.
constexpr std::array<PaperRow, 5> kPapers = {{
    {Paper::kLetter, "letter", {612, 792}},
    {Paper::kLegal, "legal", {612, 1008}},
    {Paper::kTabloid, "tabloid", {792, 1224}},
    {Paper::kA4, "a4", {210 * kPointsPerMillimetre, 297 * kPointsPerMillimetre}},
    {Paper::kA3, "a3", {297 * kPointsPerMillimetre, 420 * kPointsPerMillimetre}},
}};

const PaperRow& rowOf(Paper paper) {
  for (const PaperRow& row : kPapers) {
    if (row.paper == paper) return row;
  }
  return kPapers.front();
}

}  // namespace

PaperSize paperSize(Paper paper) {
  return rowOf(paper).size;
}

std::optional<Paper> paperNamed(std::string_view name) {
  for (const PaperRow& row : kPapers) {
    if (sameIgnoringCase(row.name, name)) return row.paper;
  }
  return std::nullopt;
}

std::string paperNameList() {
  std::string list;
  for (size_t i = 0; i < kPapers.size(); ++i) {
    // With five rows, the second to fourth follow a comma and the fifth follows "or".
    if (i > 0) list += i + 1 < kPapers.size() ? ", " : " or ";
    list += kPapers[i].name;
  }
  return list;
}

}  // namespace travero
