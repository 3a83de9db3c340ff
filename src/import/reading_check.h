// SPDX-License-Identifier: GPL-2.0-or-later
// Readings the parsers take but would read other than they are written.
// The parsers read the number a text begins with and stop at the first
// character that does not fit, and skip blanks anywhere: typed at S, "12,5"
// is a compass of 12 and "12 30" a tape of 1230, with nothing said. A field
// book is not read at a prompt where the surveyor sees COMPASS 12 come back,
// so the importer refuses such a reading. A reading this lets pass is
// converted by the parsers as it always was.
#pragma once

#include <string>
#include <string_view>

#include "core/instrument_settings.h"

namespace travero {

enum class ReadingKind { kCompass, kTape, kClino };

// Empty when `text`, a reading the parsers take under `settings`, is read
// whole and as written: an optional sign (no sign in a quadrant's angle), a
// number, and where the notation has one, "/" and a number of sub-units;
// blanks only between these parts; at least one digit; a quadrant's angle
// at most 90 degrees; a compass's first reading alone when several are
// given with ";". Otherwise why it would be read wrong.
std::string misreading(std::string_view text, ReadingKind kind, const InstrumentSettings& settings);

}  // namespace travero
