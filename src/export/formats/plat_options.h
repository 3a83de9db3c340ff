// SPDX-License-Identifier: GPL-2.0-or-later
// What the plat is drawn on and titled with: --paper and --title, and the
// grid its north is when --crs names one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace travero {

enum class Paper { kLetter, kLegal, kTabloid, kA4, kA3 };

// A sheet as it stands in portrait, points (1/72 inch).
struct PaperSize {
  double width = 0;
  double height = 0;
};

PaperSize paperSize(Paper paper);
// The paper `name` names, in any case, or none.
std::optional<Paper> paperNamed(std::string_view name);
// The names as a message lists them: "letter, legal, tabloid, a4 or a3".
std::string paperNameList();

struct PlatOptions {
  Paper paper = Paper::kLetter;
  std::string title;  // --title; empty: the survey file's name
  // --crs: north and east are that system's grid, so the plat's north is
  // grid north. Empty: north is magnetic or true, as the file's
  // declination says.
  std::string grid;
};

}  // namespace travero
