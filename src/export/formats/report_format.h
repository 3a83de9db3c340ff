// SPDX-License-Identifier: GPL-2.0-or-later
// The closure report: plain text, UTF-8, lines of at most 79 characters,
// for printing or mailing. A heading (the file, the settings it holds, the
// adjustment, "Preliminary survey, not a boundary survey"); the assigned
// stations; every course in table order with its readings, reduction and
// coordinates, adjusted ones beside them when an adjustment is asked, and
// the backsight checked where one was typed; then each loop's perimeter,
// misclosure, precision and area, blunder hints where it closes worse than
// 1:100, and for a closed loop a metes-and-bounds description.
#pragma once

#include <string>

#include "export/formats/format_table.h"
#include "platform/status.h"

namespace travero {

Status reportDocument(const FormatInput& input, std::string& document);

}  // namespace travero
