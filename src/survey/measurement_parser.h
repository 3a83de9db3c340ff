// SPDX-License-Identifier: GPL-2.0-or-later
// Field notation to program units: compass texts to degrees of azimuth, tape
// texts to feet, inclinometer texts to degrees above the horizontal.
//
// The parsers ask nothing and change no setting and no row, so that a batch
// tool can use them as the dialogues do; they return a number and may report
// lines through `diagnostics`. A text they cannot read gives a value outside
// every caller's range (-999 or -888 for the compass, a negative tape, an
// inclination beyond -90..90), so the caller's own range check rejects it.
// Arithmetic is done in double precision; each result is rounded to single
// precision when returned.
#pragma once

#include <string_view>

#include "core/diagnostics.h"
#include "core/instrument_settings.h"

namespace travero {

// What parseCompass says of a text of several readings, of which it takes
// the first.
inline constexpr std::string_view kSeveralReadingsNotice =
    "Tell me why you want multiple compass readings and I'll let you do it.";

// Sentinels of an unreadable text.
inline constexpr float kUnreadable = -999;
inline constexpr float kNoSuchQuadrant = -888;

// The number a text begins with, by the field-reading rule of the number
// scanner: blanks anywhere are skipped, then an optional sign, digits with
// at most one point and an optional exponent (E or D) are read up to the
// first character that does not fit. No number in front: 0.
double leadingNumber(std::string_view text);

// A reading of a number, optionally "/" and a number of sub-units, of which
// `divisor` make one unit. Characters other than blanks, "+", ",", "-", ".",
// "/" and digits each report "Garbage character " and the character and make
// the result -999. A divisor of 0 means the reading has no sub-unit: a
// second number after the "/" then gives -999 too.
float parseReading(std::string_view text, int divisor, Diagnostics& diagnostics);

// A quadrant bearing (N45E, S30/15W, NW, a lone N E S W) as an azimuth.
// A lone other character: the text and " is not a choice!", -888. First and
// last letters that form no quadrant: the bell, "Bad quadrant.", -999.
float parseQuadrant(std::string_view text, Diagnostics& diagnostics);

// The compass reply in the notation of settings.QZ; -999 for an empty text.
// Only the reading before a ";" is used, with a notice that multiple
// readings are not taken.
float parseCompass(std::string_view text, const InstrumentSettings& settings,
                   Diagnostics& diagnostics);

// The tape reply in feet under settings.tapeFactor; an empty text is 0.
float parseTape(std::string_view text, const InstrumentSettings& settings,
                Diagnostics& diagnostics);

// The inclinometer reply in degrees: a semicircular protractor's reading
// less 90, any other times settings.clinoMode. An empty text is 0.
float parseClino(std::string_view text, const InstrumentSettings& settings,
                 Diagnostics& diagnostics);

}  // namespace travero
