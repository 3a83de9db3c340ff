// Reading the survey file to export: all of the exporter's reading is here,
// so that it follows the program's own reader (its value rules and its
// recovery from a file cut short) and nothing else.
#pragma once

#include <string>
#include <vector>

#include "core/station_record.h"
#include "survey_file/survey_format.h"

namespace travero {

struct SurveyInput {
  // Empty when the file was read; otherwise why it could not be (the file
  // is missing, unreadable, a directory): nothing is exported then.
  std::string failure;
  SurveyHeader header;
  // Every complete record, in the file's order; there is no row limit.
  StationRows records;
  // Empty when every record was complete; otherwise one line saying what
  // was dropped (the records that follow are still exported).
  std::string dropped;
};

SurveyInput readSurveyInput(const std::string& path);

}  // namespace travero
