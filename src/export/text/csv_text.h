// A field of comma-separated text (RFC 4180): quoted when it holds a comma,
// a double quote, a line end or blanks at either end, quotes doubled.
#pragma once

#include <string>
#include <string_view>

namespace travero {

std::string csvField(std::string_view utf8);

// The line end of comma-separated text.
inline constexpr std::string_view kCsvLineEnd = "\r\n";

}  // namespace travero
