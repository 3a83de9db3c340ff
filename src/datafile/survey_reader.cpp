#include "datafile/survey_reader.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "datafile/file_values.h"

namespace travero {

namespace {

// The items of one record, in order, each kept when given somewhere to go.
// Notes whether every item so far stood alone on an empty line.
class RecordItems {
 public:
  explicit RecordItems(FileValueReader& in) : in_(in) {}

  bool text(std::string* value) {
    return noted(value != nullptr ? in_.textItem(*value) : in_.skipTextItem());
  }
  bool number(float* value) {
    return noted(value != nullptr ? in_.numberItem(*value) : in_.skipNumberItem());
  }
  bool line(std::string* value) {
    return noted(value != nullptr ? in_.wholeLine(*value) : in_.skipWholeLine());
  }
  bool onlyEmptyLines() const { return onlyEmptyLines_; }

 private:
  bool noted(bool read) {
    if (read && !in_.stoodOnEmptyLine()) onlyEmptyLines_ = false;
    return read;
  }

  FileValueReader& in_;
  bool onlyEmptyLines_ = true;
};

bool readHeader(FileValueReader& in, SurveyHeader& h) {
  RecordItems item(in);
  return item.text(nullptr) && item.text(&h.stationPrefix) && item.number(&h.declination) &&
         item.number(&h.backsightInUse) && item.number(&h.reservedSetting1) && item.text(nullptr) &&
         item.number(&h.tapeFactor) && item.number(&h.clinoMode) &&
         item.number(&h.reservedSetting2) && item.number(&h.offsetsInUse) && item.number(nullptr) &&
         item.number(nullptr) && item.line(nullptr);
}

// One record into `r`, or read past when `r` is null. False when the file
// ended first; `onlyEmptyLines` then tells whether all it held was empty lines.
bool readRecord(FileValueReader& in, StationRecord* r, bool& onlyEmptyLines) {
  RecordItems item(in);
  auto at = [r](auto member) { return r != nullptr ? &(r->*member) : nullptr; };
  bool complete =
      item.text(at(&StationRecord::name)) && item.text(at(&StationRecord::fromName)) &&
      item.number(at(&StationRecord::compass)) && item.number(at(&StationRecord::tape)) &&
      item.number(at(&StationRecord::clino)) && item.line(at(&StationRecord::originalInput)) &&
      item.number(at(&StationRecord::deltaNorth)) && item.number(at(&StationRecord::deltaEast)) &&
      item.number(at(&StationRecord::north)) && item.number(at(&StationRecord::east)) &&
      item.number(nullptr) && item.number(nullptr) && item.line(at(&StationRecord::remark));
  onlyEmptyLines = item.onlyEmptyLines();
  return complete;
}

}  // namespace

Status memoryFailure() {
  return {StatusKind::kFailed, std::strerror(ENOMEM)};
}

SurveyReading readSurvey(ByteSource& source, std::optional<long> rowLimit,
                         const RecordSink& takeRecord, const HeaderSink& takeHeader) {
  SurveyReading result;
  try {
    FileValueReader in(source);
    result.headerComplete = readHeader(in, result.header);
    if (!result.headerComplete) {
      result.header = SurveyHeader{};
    } else {
      if (takeHeader) takeHeader(result.header);
      while (!in.atEnd()) {
        bool keep = !rowLimit || result.taken < *rowLimit;
        StationRecord record;  // fresh each time: each text gets just the room it needs
        bool onlyEmptyLines = true;
        if (!readRecord(in, keep ? &record : nullptr, onlyEmptyLines)) {
          result.endedInsideRecord = !onlyEmptyLines;
          break;
        }
        if (keep) {
          takeRecord(std::move(record));
          ++result.taken;
        } else {
          ++result.leftOut;
        }
      }
    }
    result.status = in.status();
  } catch (const std::bad_alloc&) {
    result.status = memoryFailure();
  }
  return result;
}

}  // namespace travero
