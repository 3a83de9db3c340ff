// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/option_use.h"

#include <string_view>

namespace travero {

namespace {

// The options that only some formats use; every other option concerns all.
struct OptionUse {
  std::string_view option;
  bool (*usedBy)(const ExportFormat& format);
};

constexpr OptionUse kOptionUses[] = {
    {"--crs", [](const ExportFormat& f) { return f.needsGlobe; }},
    {"--origin", [](const ExportFormat& f) { return f.needsGlobe; }},
    {"--declination", [](const ExportFormat& f) { return f.needsGlobe; }},
    // SVG draws the plan alone; every other format has a third coordinate.
    {"--elevation", [](const ExportFormat& f) { return f.name != "svg"; }},
    {"--equate", [](const ExportFormat& f) { return f.name == "svx"; }},
    {"--number-points", [](const ExportFormat& f) { return f.name == "pnezd"; }},
};

}  // namespace

std::vector<std::string> unusedOptionWarnings(const ExportFormat& format,
                                              const std::vector<std::string>& given) {
  std::vector<std::string> warnings;
  for (const std::string& option : given) {
    for (const OptionUse& use : kOptionUses) {
      if (use.option == option && !use.usedBy(format)) {
        warnings.push_back(option + " is not used by the " + std::string(format.name) +
                           " format, and has no effect");
      }
    }
  }
  return warnings;
}

}  // namespace travero
