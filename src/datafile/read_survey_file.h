// SPDX-License-Identifier: GPL-2.0-or-later
// The R command: loads a survey data file after the rows in use and takes
// over the settings of its header. Nothing is recomputed.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/program_state.h"
#include "platform/byte_source.h"
#include "platform/platform.h"

namespace travero {

// Shows the defaults and asks for the file's name. An empty name lists the
// data drive and returns. A missing file (said, with the listing of the
// data files) and a drive that is not ready (said) ask again; any other
// failure, on opening or while reading (memory running out among them), is
// reported and leaves the table and settings as they were. A stop signal
// during the reading returns at once, the table as it was.
void readSurveyFile(ProgramState& state, Platform& platform);

// The longest line R reads, its line end not counted: far above any line W
// writes (a typed line holds at most kLongestLine bytes, a name the prefix
// and one such line, originalInput at most kLongestOriginalInput).
inline constexpr size_t kLongestFileLine = size_t{1} << 20;

// Appends the survey read from `file` to the table and takes its header
// over, reading only as many records as the table has room for and counting
// the rest. A file that ends inside its header changes nothing; one that
// ends inside a record keeps the complete records; records past the table's
// last row are left out. A line longer than kLongestFileLine ends the
// reading as a file cut short there does, in the header or in a record.
// Each of these is told in one line; success prints nothing. A failure of
// the reading (the source's, or memory), and a stop signal noted while it
// reads, change nothing, print nothing and are returned.
Status loadSurvey(ByteSource& file, ProgramState& state, Console& console);
Status loadSurvey(std::string_view text, ProgramState& state, Console& console);

}  // namespace travero
