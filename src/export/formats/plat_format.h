// SPDX-License-Identifier: GPL-2.0-or-later
// The plat: a one-page PDF of the survey's plan for the surveyor to hand
// over. North up at the largest engineer's scale that fits the paper
// (--paper, turned as the survey fits best); a line a shot, the loops'
// courses heavier and labelled with their bearing and distance, a mark and
// a name a station; a border, and a title block with the title (--title,
// else the file's name), each loop's area and precision, the adjustment,
// the basis of bearings, "Preliminary survey, not a boundary survey", the
// scale in words and as a bar, a north arrow that says what north it is,
// the program's version and the date when --date gives one. The same input
// makes the same file, byte for byte: the PDF's creation date is the one
// --date gives, or none.
#pragma once

#include <string>

#include "export/formats/format_table.h"
#include "platform/status.h"

namespace travero {

Status platDocument(const FormatInput& input, std::string& document);

}  // namespace travero
