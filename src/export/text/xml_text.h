// SPDX-License-Identifier: GPL-2.0-or-later
// Text for XML (SVG, KML), good in an element and in a quoted attribute:
// & < > " ' as entities, and control characters (text_encoding.h) and the
// two that XML 1.0 cannot carry at all (U+FFFE, U+FFFF) as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace travero {

std::string xmlText(std::string_view utf8);
// The same appended to `out`.
void appendXmlText(std::string& out, std::string_view utf8);

}  // namespace travero
