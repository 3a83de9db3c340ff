// SPDX-License-Identifier: GPL-2.0-or-later
// Names and remarks are bytes, as typed or as a file held them. The formats
// all write UTF-8: valid UTF-8 passes as it is, and every other byte is
// taken as a character of code page 437, the program's own character set.
// Control characters (C0, DEL and C1) become U+FFFD, whatever the format:
// a spreadsheet, a data collector or a terminal that meets a text must not
// take a part of it for a command.
#pragma once

#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace travero {

// `bytes` as valid UTF-8: each well-formed UTF-8 sequence unchanged, each
// other byte replaced by its code page 437 character, and each control
// character by U+FFFD. Every text the exporter writes or says passes here.
std::string utf8FromBytes(std::string_view bytes);

// C0 controls, DEL and C1 controls: what becomes U+FFFD.
constexpr bool isControlCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The character at `at` of a valid UTF-8 text (as utf8FromBytes gives), and
// `at` moved past it: for the routines that escape a text character by
// character.
char32_t nextCharacter(std::string_view utf8, size_t& at);
// Every character of such a text at once: the plain reading that the
// escapers' tests compare them with.
std::u32string decodeUtf8(std::string_view utf8);

// Where the run of printable ASCII from `at` that holds none of `special`
// ends: what an escaper copies as it stands.
size_t plainRunEnd(std::string_view text, size_t at, std::string_view special);

}  // namespace travero
