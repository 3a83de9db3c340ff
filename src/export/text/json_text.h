// SPDX-License-Identifier: GPL-2.0-or-later
// A JSON string literal (RFC 8259), quotes included: the quote and the
// backslash escaped, control characters (text_encoding.h) as U+FFFD,
// everything else as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace travero {

std::string jsonString(std::string_view utf8);
// The same appended to `out`.
void appendJsonString(std::string& out, std::string_view utf8);

}  // namespace travero
