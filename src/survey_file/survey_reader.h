// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a survey data file as a stream: the header, then each record in
// turn, handed to the caller as soon as it is read. What the reading holds
// is a buffer of fixed size and the record being read; records past the row
// limit are read by the same rules, to stay in step, and only counted.
//
// The rules of the values are those of FileValueReader. A file that ends
// inside a record drops that record, except that empty lines after the last
// complete record (fewer than make a record) are no record at all.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/station_record.h"
#include "platform/byte_source.h"
#include "platform/status.h"
#include "survey_file/survey_format.h"

namespace travero {

struct SurveyReading {
  bool headerComplete = false;  // false: the file ended inside its header, and no record was read
  SurveyHeader header;          // the file's settings; a fresh SurveyHeader when incomplete
  long taken = 0;               // complete records handed over
  long leftOut = 0;             // complete records past the row limit, counted only
  bool endedInsideRecord = false;
  // Not ok when the bytes could not be read, or when memory ran out
  // (kFailed, "Cannot allocate memory"); what was handed over until then
  // stands, and the counts say how far the reading came.
  Status status;
};

// Where the records of a reading go: each complete record, once, as a row
// whose texts last only for the call (they are views of the reading's
// buffer, or of a record it reuses): a sink copies what it keeps. A record
// the file ended inside, or that a failure cut short, is never given.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void take(const StationRow& record) = 0;
};

// Reads a survey from `source`: the header, then each complete record into
// `records`, at most `rowLimit` of them (no limit: every one). Throws
// nothing: a std::bad_alloc, in the reading or in a sink, ends the reading
// with its status.
SurveyReading readSurvey(ByteSource& source, std::optional<long> rowLimit, RecordSink& records);
// The same, handing each record to `takeRecord`.
SurveyReading readSurvey(ByteSource& source, std::optional<long> rowLimit,
                         const std::function<void(StationRecord&& record)>& takeRecord);

// Reads the header alone and nothing after it (headerComplete, header and
// status tell what it held): the settings of a file of any size.
SurveyReading readSurveyHeader(ByteSource& source);

// What a file held, every record kept (readSurvey above reads without
// holding them). A header that ended early leaves headerComplete false and
// no records; a record that ended early is dropped and noted.
struct ParsedSurvey {
  bool headerComplete = false;
  SurveyHeader header;
  std::vector<StationRecord> records;
  bool endedInsideRecord = false;
};

// Reads a file's text by the value rules of the format; never reads past
// its end. LF-only line ends read the same as CR LF ones.
ParsedSurvey parseSurveyFile(std::string_view text);

}  // namespace travero
