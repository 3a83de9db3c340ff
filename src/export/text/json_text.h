// A JSON string literal (RFC 8259), quotes included: the quote, the
// backslash and the control characters escaped, everything else as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace travero {

std::string jsonString(std::string_view utf8);

}  // namespace travero
