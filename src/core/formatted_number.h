// SPDX-License-Identifier: GPL-2.0-or-later
// Formatted numbers: a format of "#" digit places, optionally a point and
// more "#" places ("###.#", "####.##") prints a value rounded to as many
// decimals as the format has places after the point, right-aligned in a
// field exactly as wide as the format. A value that does not fit gets "%"
// in front and then as many characters as it needs.
#pragma once

#include <string>
#include <string_view>

namespace travero {

// The value itself is rounded once, from its exact binary value, to the
// format's decimals with halves away from zero (1.24999986 gives "  1.2";
// a figure too large for its field shows all its digits: 1.0e12 in
// "####.##" gives "%999999995904.00"). A
// digit always stands before the point ("  0.5"). A negative value's "-" takes one place of the
// field. Non-numbers never reach the screen: infinity is shown as the largest figure number text
// shows and a NaN as 0, both behind "%".
std::string formattedNumber(float value, std::string_view format);

}  // namespace travero
