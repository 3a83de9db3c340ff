// SPDX-License-Identifier: GPL-2.0-or-later
// Plainly exact references for the exporter's number texts
// (export/text/number_format.h): std::to_chars and strtod, used as the
// exporter used them before it laid out a survey's figures itself. The
// test and the exhaustive sweep compare the routines with these.
#pragma once

#include <string>

namespace travero::testing {

std::string referenceShortestText(float value);
std::string referencePlainFloatText(float value);
double referenceDecimalValue(float value);
std::string referenceFixedText(double value, int decimals);
std::string referencePlainText(double value);

}  // namespace travero::testing
