// SPDX-License-Identifier: GPL-2.0-or-later
// What --check says of a book that reads and reduces without a fault: its
// stations and shots, their extents, the clinometer correction applied
// (which the survey file does not store), the shots whose fore and back
// bearings disagree by more than half a degree, and each TO name that
// repeats an earlier station's, which every lookup would never find.
#pragma once

#include <string>
#include <string_view>

#include "import/book_import.h"

namespace travero {

// The summary, a line each, for the book called `bookName`.
std::string checkSummary(const ImportedBook& book, const ImportSettings& settings,
                         std::string_view bookName);

}  // namespace travero
