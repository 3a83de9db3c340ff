// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the survey file to export: all of the exporter's reading is here,
// so that it follows the program's own reader (its value rules and its
// recovery from a file cut short) and departs from it only where a tool
// for survey files must:
//   - the first line begins with "Data for ", as every survey file's does
//     (R reads any text; the exporter refuses a file that is no survey,
//     and an empty one);
//   - no line is longer than kLongestSurveyLine and the file no larger than
//     kLargestSurveyFile, far more than any survey holds, so that an input that
//     never ends is refused rather than read forever;
//   - a file whose last line has no line end was cut short;
//   - a coordinate that is no number or beyond single precision is an
//     error with its line (stored_numbers.h), not a 0.
#pragma once

#include <cstddef>
#include <string>

#include "core/station_record.h"
#include "platform/status.h"
#include "survey_file/survey_format.h"

namespace travero {

inline constexpr size_t kLongestSurveyLine = size_t{1} << 20;    // 1 MiB
inline constexpr size_t kLargestSurveyFile = size_t{256} << 20;  // 256 MiB

struct SurveyInput {
  SurveyHeader header;
  // Every complete record, in the file's order; there is no row limit.
  StationRows records;
  // Ok when every record was complete; otherwise kIncomplete, saying what
  // was dropped or may be cut (the records before it are still exported).
  Status cutShort;
};

// Reads the survey at `path` into `input`. A file that is missing,
// unreadable, a directory or no survey file is a failure in words, and
// nothing is read.
Status readSurveyInput(const std::string& path, SurveyInput& input);

}  // namespace travero
