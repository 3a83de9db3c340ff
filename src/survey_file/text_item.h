// SPDX-License-Identifier: GPL-2.0-or-later
// How a name, a FROM name or the station prefix is written in a survey file:
// as a text item, which the reader takes apart (blanks before it skipped; a
// leading double quote runs to the next one, the rest of the line skipped;
// otherwise to the next comma or line end, trailing blanks dropped). Each is
// written in the first of these forms that reads back unchanged, so that
// every text the program can hold (any bytes but a line end) comes back as
// it was and keeps the rest of the file in step:
//
//   plain    the text as held: it has no comma, no blank (space or tab) at
//            either end and no double quote in front;      A1
//   quoted   "text", for a text without a double quote;    " job, north "
//   escaped  "text"% with each % of the text written %25 and each double
//            quote %22; the % after the closing quote marks the form.
//                                                           "p%22qx,y"%
//
// A file whose texts need neither quotes nor escapes is written exactly as
// the format always was. Older files never hold the escaped form: their
// writers put nothing after a closing quote, so every text they wrote that
// read back reads back the same now. A reader that knows no escapes still
// reads an escaped text in step, with %22 where the quotes were.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace travero {

// A text as a text item, in the form above.
std::string fileTextItem(std::string_view text);
void appendTextItem(std::string_view text, std::string& out);

// The same written straight into a buffer with textItemBound(text) bytes of
// room; returns the end of what was written.
char* putTextItem(std::string_view text, char* out);
// Room enough for a text item: every byte escaped, the quotes and the mark.
constexpr size_t textItemBound(std::string_view text) {
  return 3 * text.size() + 3;
}

}  // namespace travero
