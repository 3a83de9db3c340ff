// The R command: loads a survey data file after the rows in use and takes
// over the settings of its header. Nothing is recomputed.
#pragma once

#include <string_view>

#include "core/program_state.h"
#include "platform/byte_source.h"
#include "platform/platform.h"

namespace travero {

// Shows the defaults and asks for the file's name. An empty name lists the
// data drive and returns. A missing file (said, with the listing of the
// data files) and a drive that is not ready (said) ask again; any other
// failure, on opening or while reading (memory running out among them), is
// reported and leaves the table and settings as they were.
void readSurveyFile(ProgramState& state, Platform& platform);

// Appends the survey read from `source` to the table and takes its header
// over, reading only as many records as the table has room for and counting
// the rest. A file that ends inside its header changes nothing; one that
// ends inside a record keeps the complete records; records past the table's
// last row are left out. Each of these is told in one line; success prints
// nothing. A failure of the reading (the source's, or memory) changes
// nothing, prints nothing and is returned.
Status loadSurvey(ByteSource& source, ProgramState& state, Console& console);
Status loadSurvey(std::string_view text, ProgramState& state, Console& console);

}  // namespace travero
