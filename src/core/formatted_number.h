// Formatted numbers: a format of "#" digit places, optionally a point and
// more "#" places ("###.#", "####.##") prints a value rounded to as many
// decimals as the format has places after the point, right-aligned in a
// field exactly as wide as the format. A value that does not fit gets "%"
// in front and then as many characters as it needs.
#pragma once

#include <string>
#include <string_view>

namespace travero {

// The value is first reduced to the 7 significant digits number text shows,
// then rounded to the format's decimals, halves away from zero, so that a
// figure reads the same in both forms. A digit always stands before the
// point ("  0.5"). A negative value's "-" takes one place of the field.
// Non-numbers never reach the screen: infinity is shown as the largest
// figure number text shows and a NaN as 0, both behind "%".
std::string formattedNumber(float value, std::string_view format);

}  // namespace travero
