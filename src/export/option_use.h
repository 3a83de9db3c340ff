// SPDX-License-Identifier: GPL-2.0-or-later
// Which formats use which options. An option that the chosen format does
// not use is no failure (a script may pass the same options to every
// format), but the user is told once, so that a --crs meant for a map is
// not thought to have changed a CSV.
#pragma once

#include <string>
#include <vector>

#include "export/formats/format_table.h"

namespace travero {

// One warning line for each option in `given` (as ExportOptions lists
// them) that `format` does not use.
std::vector<std::string> unusedOptionWarnings(const ExportFormat& format,
                                              const std::vector<std::string>& given);

}  // namespace travero
