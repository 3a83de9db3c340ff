// Names and remarks are bytes, as typed or as a file held them. The formats
// all write UTF-8: valid UTF-8 passes as it is, and every other byte is
// taken as a character of code page 437, the program's own character set.
#pragma once

#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace travero {

// `bytes` as valid UTF-8: each well-formed UTF-8 sequence unchanged, each
// other byte replaced by its code page 437 character.
std::string utf8FromBytes(std::string_view bytes);

// The characters of a valid UTF-8 text (as utf8FromBytes gives), for the
// routines that escape a text character by character.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace travero
