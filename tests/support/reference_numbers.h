// SPDX-License-Identifier: GPL-2.0-or-later
// Slow, plainly exact references for the number routines of core: the
// C library's printf and strtod, used the way the program used them before
// it had routines of its own. Tests and the exhaustive sweep compare the
// fast routines with these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/number_text.h"

namespace travero::testing {

// Seven significant digits, halves up on the exact value, by printf.
SevenDigits referenceSevenDigits(float value);

// Number text built on referenceSevenDigits.
std::string referenceNumberText(float value);

// The number a typed line holds at `pos` (the line prompt's rule; an
// exponent needs digits), by strtod; `pos` moves past it.
std::optional<double> referencePromptNumber(std::string_view line, size_t& pos);

// The number a survey file value begins with, by strtod, narrowed to single
// precision with the largest single beyond it; 0 when there is none.
float referenceFileNumber(std::string_view text);

// A field reading's number, blanks anywhere skipped, by strtod.
double referenceMeasurementNumber(std::string_view text);

// Number text as the file reader meets it, past the blank before it: the
// leading space of a value that is not negative dropped, a "-" kept.
inline std::string_view asFileValue(std::string_view text) {
  return text.substr(!text.empty() && text[0] == ' ' ? 1 : 0);
}

}  // namespace travero::testing
