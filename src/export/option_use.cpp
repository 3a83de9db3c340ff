// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/option_use.h"

#include <algorithm>
#include <string_view>

namespace travero {

namespace {

// The options that only some formats use; every other option concerns all.
// --equate is used by every format that --adjust adjusts.
struct OptionUse {
  std::string_view option;
  bool (*usedBy)(const ExportFormat& format, bool adjusted);
};

constexpr OptionUse kOptionUses[] = {
    // The plat's north is the grid's when --crs names one.
    {"--crs", [](const ExportFormat& f, bool) { return f.needsGlobe || f.name == "plat"; }},
    {"--origin", [](const ExportFormat& f, bool) { return f.needsGlobe; }},
    {"--declination", [](const ExportFormat& f, bool) { return f.needsGlobe; }},
    // SVG draws the plan alone; every other format has a third coordinate.
    {"--elevation", [](const ExportFormat& f, bool) { return f.name != "svg"; }},
    {"--equate", [](const ExportFormat& f,
                    bool adjusted) { return f.name == "svx" || f.describesLoops || adjusted; }},
    {"--number-points", [](const ExportFormat& f, bool) { return f.name == "pnezd"; }},
    // Survex data carry the legs, which cavern adjusts.
    {"--adjust", [](const ExportFormat& f, bool) { return f.name != "svx"; }},
    {"--date", [](const ExportFormat& f, bool) { return f.describesLoops; }},
    {"--paper", [](const ExportFormat& f, bool) { return f.name == "plat"; }},
    {"--title", [](const ExportFormat& f, bool) { return f.name == "plat"; }},
};

}  // namespace

std::vector<std::string> unusedOptionWarnings(const ExportFormat& format,
                                              const std::vector<std::string>& given) {
  std::vector<std::string> warnings;
  const bool adjusted =
      std::find(given.begin(), given.end(), "--adjust") != given.end() && format.name != "svx";
  for (const std::string& option : given) {
    for (const OptionUse& use : kOptionUses) {
      if (use.option == option && !use.usedBy(format, adjusted)) {
        warnings.push_back(option + " is not used by the " + std::string(format.name) +
                           " format, and has no effect");
      }
    }
  }
  return warnings;
}

}  // namespace travero
