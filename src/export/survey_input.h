// Reading the survey file to export: all of the exporter's reading is here,
// so that it follows the program's own reader (its value rules and its
// recovery from a file cut short) and nothing else.
#pragma once

#include <string>

#include "core/station_record.h"
#include "platform/status.h"
#include "survey_file/survey_format.h"

namespace travero {

struct SurveyInput {
  SurveyHeader header;
  // Every complete record, in the file's order; there is no row limit.
  StationRows records;
  // Ok when every record was complete; otherwise kIncomplete, saying what
  // was dropped (the records before it are still exported).
  Status cutShort;
};

// Reads the survey at `path` into `input`. A file that is missing,
// unreadable or a directory is a failure in words, and nothing is read.
Status readSurveyInput(const std::string& path, SurveyInput& input);

}  // namespace travero
