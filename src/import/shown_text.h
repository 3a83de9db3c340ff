// SPDX-License-Identifier: GPL-2.0-or-later
// A text of the book as a message on standard error shows it: in double
// quotes, valid UTF-8 as it stands, and a control character or a byte of
// another encoding as \xNN (\t, \r, \n by name), so that no byte of a book
// reaches a terminal raw.
#pragma once

#include <string>
#include <string_view>

namespace travero {

std::string shownText(std::string_view text);

// Whether `text` holds a control character (below a space, or DEL).
bool holdsControl(std::string_view text);

}  // namespace travero
