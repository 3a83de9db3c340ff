// SPDX-License-Identifier: GPL-2.0-or-later
// Text for a DXF string value of the 2000 format, which is 8-bit text: the
// characters past ASCII as \U+XXXX (UTF-16 units), control characters
// (text_encoding.h) as \U+FFFD and a caret as "^ ", so that no caret pair
// turns into one. In drawn text (TEXT) a run of
// two or more percent signs is also written "%%%" a sign, so that no "%%d"
// turns into a degree sign; data (extended data) keeps its percent signs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace travero {

enum class DxfTextUse { kDrawn, kData };

std::string dxfText(std::string_view utf8, DxfTextUse use = DxfTextUse::kDrawn);

// dxfText cut into pieces of at most `limit` bytes, never inside an escape,
// for values with a length limit (extended data strings hold 255).
std::vector<std::string> dxfTextPieces(std::string_view utf8, size_t limit, DxfTextUse use);

}  // namespace travero
