// Text for XML (SVG, KML), good in an element and in a quoted attribute:
// & < > " ' as entities, tab and line ends as character references, and
// the characters XML 1.0 cannot carry at all (other control characters) as
// U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace travero {

std::string xmlText(std::string_view utf8);

}  // namespace travero
