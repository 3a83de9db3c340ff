// SPDX-License-Identifier: GPL-2.0-or-later
// A field of comma-separated text (RFC 4180): quoted when it holds a comma,
// a double quote, a line end or blanks at either end, quotes doubled. A
// field that begins with "=", "+", "-" or "@" and is not a number would be
// taken by a spreadsheet for a formula: it gets a leading "'", which makes
// the spreadsheet show it as text.
#pragma once

#include <string>
#include <string_view>

namespace travero {

std::string csvField(std::string_view utf8);
// The same appended to `out`.
void appendCsvField(std::string& out, std::string_view utf8);

// The line end of comma-separated text.
inline constexpr std::string_view kCsvLineEnd = "\r\n";

}  // namespace travero
