// SPDX-License-Identifier: GPL-2.0-or-later
// travero-import: a field book kept as CSV, as the survey file the program
// would write with W had the same shots been typed at S (and the assigned
// stations at A) under the same settings.
//
// Exit status 0 when the survey file was written (or, with --check, the
// book summarised); 1 when rows of the book are bad (each told on standard
// error as "BOOK:LINE: what is wrong", all in one run) or the book holds
// more stations than the program's largest table: nothing is written; 2
// when the book as a whole, an option, or a file cannot be used: one line
// on standard error, "travero-import: ...", and nothing is written.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace travero {

inline constexpr int kImportOk = 0;
inline constexpr int kImportBadRows = 1;
inline constexpr int kImportFailed = 2;

// `arguments` without the program's name. The survey file goes to standard
// output when no -o is given, and so do --help, --version and --check.
int runImport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The --help text; `reportAddress` is where faults go (empty: whoever
// provided the copy).
std::string importUsage(std::string_view reportAddress);

}  // namespace travero
