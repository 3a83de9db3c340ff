// SPDX-License-Identifier: GPL-2.0-or-later
// The pieces of the closure report (report_format.h) and the figures they
// share.
#pragma once

#include <string>
#include <vector>

#include "export/adjust/survey_closure.h"
#include "export/formats/format_table.h"

namespace travero {

// The report's lines, each at most kPlainWidth characters.
using ReportLines = std::vector<std::string>;

// Appends `text` wrapped, every line behind `margin` blanks and the
// continued ones indented by `indent` more.
void addWrapped(ReportLines& lines, const std::string& text, size_t indent = 0, size_t margin = 0);

// Feet to the hundredth, "412.00"; with a sign, "+3.62" (never "-0.00").
std::string feetText(double feet);
std::string signedFeetText(double feet);

// A station's name as the report prints it.
std::string stationName(const ExportSurvey& survey, int row);

// A loop's section: its name and kind, Perimeter:, Misclosure:, Vertical
// misclosure:, Precision:, Area:, the blunder hints and the description.
void addLoopReport(const FormatInput& input, const LoopClosure& loop, ReportLines& lines);

}  // namespace travero
