// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey_file/survey_reader.h"

#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "survey_file/file_values.h"
#include "survey_file/plain_lines.h"

namespace travero {

namespace {

using Kind = FileItem::Kind;

// The item order is the order of the header's 13 lines. The title and the other lines with no
// target are read past unchecked, so any text passes as a title. On false, fields read before the
// file ended may already be set in `h`, which is why both callers reset the header.
bool readHeader(FileValueReader& in, SurveyHeader& h) {
  const FileItem items[] = {
      {Kind::kText},
      {Kind::kText, &h.stationPrefix},
      {Kind::kNumber, nullptr, &h.settings.declination},
      {Kind::kNumber, nullptr, &h.settings.backsightInUse},
      {Kind::kNumber, nullptr, &h.settings.reservedSetting1},
      {Kind::kText},
      {Kind::kNumber, nullptr, &h.settings.tapeFactor},
      {Kind::kNumber, nullptr, &h.settings.clinoMode},
      {Kind::kNumber, nullptr, &h.settings.reservedSetting2},
      {Kind::kNumber, nullptr, &h.settings.offsetsInUse},
      {Kind::kNumber},
      {Kind::kNumber},
      {Kind::kLine},
  };
  bool onlyEmptyLines = false;
  return in.items(items, std::size(items), onlyEmptyLines);
}

// The thirteen values of a record, into `r` (or read past when it is null).
bool readRecord(FileValueReader& in, StationRecord* r, bool& onlyEmptyLines) {
  // With no targets to fill, the table is the same for every call and can be static. Its kinds
  // must stay in step with the table below, or a record read past would end at a different place
  // than one that is kept.
  if (r == nullptr) {
    static constexpr FileItem kPast[] = {
        {Kind::kText},   {Kind::kText},   {Kind::kNumber}, {Kind::kNumber}, {Kind::kNumber},
        {Kind::kLine},   {Kind::kNumber}, {Kind::kNumber}, {Kind::kNumber}, {Kind::kNumber},
        {Kind::kNumber}, {Kind::kNumber}, {Kind::kLine},
    };
    return in.items(kPast, std::size(kPast), onlyEmptyLines);
  }
  const FileItem items[] = {
      {Kind::kText, &r->name},
      {Kind::kText, &r->fromName},
      {Kind::kNumber, nullptr, &r->compass},
      {Kind::kNumber, nullptr, &r->tape},
      {Kind::kNumber, nullptr, &r->clino},
      {Kind::kLine, &r->originalInput},
      {Kind::kNumber, nullptr, &r->deltaNorth},
      {Kind::kNumber, nullptr, &r->deltaEast},
      {Kind::kNumber, nullptr, &r->north},
      {Kind::kNumber, nullptr, &r->east},
      {Kind::kNumber},
      {Kind::kNumber},
      {Kind::kLine, &r->remark},
  };
  return in.items(items, std::size(items), onlyEmptyLines);
}

// The record's values as a row seen where they lie: each on a line of its
// own, in the plain form the file writes, read line by line in the
// record's order (PlainLines), so that no line asks its kind.
class PlainRecord {
 public:
  // On true the 13 lines are consumed and the views in `r_` last until the next read of `in`. On
  // false nothing is consumed, so the caller can read the same record by the rules, but `r_` may
  // hold a mix of two records and must not be used.
  bool read(FileValueReader& in) {
    PlainLines lines(in);
    float unused = 0;
    const bool plain =
        lines.find(13) && lines.text(0, r_.name) && lines.text(1, r_.fromName) &&
        lines.number(2, r_.compass) && lines.number(3, r_.tape) && lines.number(4, r_.clino) &&
        lines.line(5, r_.originalInput) && lines.number(6, r_.deltaNorth) &&
        lines.number(7, r_.deltaEast) && lines.number(8, r_.north) && lines.number(9, r_.east) &&
        lines.number(10, unused) && lines.number(11, unused) && lines.line(12, r_.remark);
    if (plain) lines.take(13);
    return plain;
  }
  const StationRow& row() const { return r_; }

 private:
  StationRow r_;
};

}  // namespace

SurveyReading readSurvey(ByteSource& source, std::optional<long> rowLimit, RecordSink& records) {
  SurveyReading result;
  try {
    FileValueReader in(source);
    result.headerComplete = readHeader(in, result.header);
    if (!result.headerComplete) {
      // A header cut short is dropped whole, so no caller sees half of its settings.
      result.header = SurveyHeader{};
    } else {
      PlainRecord plain;
      StationRecord record;  // one read by the rules, every value of it set; its room kept
      while (!in.atEnd()) {
        bool onlyEmptyLines = true;
        // Records past the limit are still read, to count them: with a limit of 2 and 5 whole
        // records, `taken` ends at 2 and `leftOut` at 3. Without a limit this branch is never
        // entered.
        if (rowLimit && result.taken >= *rowLimit) {
          if (!readRecord(in, nullptr, onlyEmptyLines)) {
            result.endedInsideRecord = !onlyEmptyLines;
            break;
          }
          if (!in.status().ok()) break;  // its last value may be cut short
          ++result.leftOut;
          continue;
        }
        const bool isPlain = plain.read(in);
        if (!isPlain && !readRecord(in, &record, onlyEmptyLines)) {
          // Empty lines after the last record are no cut record: two of them are read as two empty
          // values, `onlyEmptyLines` stays true and the flag false. A lone name line there sets
          // it.
          result.endedInsideRecord = !onlyEmptyLines;
          break;
        }
        // A read that failed ends the file where it failed: the record's
        // last value may be cut short, so the record is no record.
        if (!in.status().ok()) break;
        if (isPlain) {
          // The row's texts lie in the reader's window, so the sink must copy what it keeps before
          // it returns; the next `atEnd()` may already move them.
          records.take(plain.row());
        } else {
          records.take(rowOf(record));
        }
        ++result.taken;
      }
    }
    result.status = in.status();
  } catch (const std::bad_alloc&) {
    // What was counted before memory ran out stays in the result, and the sink keeps the records
    // it was given.
    result.status = memoryFailure();
  }
  return result;
}

SurveyReading readSurvey(ByteSource& source, std::optional<long> rowLimit,
                         const std::function<void(StationRecord&& record)>& takeRecord) {
  // Turns each row into a record that owns its texts, so the function may keep it. The function is
  // held by reference, which is enough as the adapter lives only for this call.
  class ToFunction : public RecordSink {
   public:
    explicit ToFunction(const std::function<void(StationRecord&&)>& f) : f_(f) {}
    void take(const StationRow& record) override { f_(recordOf(record)); }

   private:
    const std::function<void(StationRecord&&)>& f_;
  };
  ToFunction records(takeRecord);
  return readSurvey(source, rowLimit, records);
}

SurveyReading readSurveyHeader(ByteSource& source) {
  SurveyReading result;
  try {
    FileValueReader in(source);
    result.headerComplete = readHeader(in, result.header);
    if (!result.headerComplete) result.header = SurveyHeader{};
    result.status = in.status();
  } catch (const std::bad_alloc&) {
    result.status = memoryFailure();
  }
  return result;
}

ParsedSurvey parseSurveyFile(std::string_view text) {
  ParsedSurvey parsed;
  MemorySource source(text);
  // `readSurvey` calls this before it returns, in file order, so capturing `parsed` by reference
  // holds.
  SurveyReading reading = readSurvey(source, std::nullopt, [&](StationRecord&& record) {
    parsed.records.push_back(std::move(record));
  });
  parsed.headerComplete = reading.headerComplete;
  parsed.header = std::move(reading.header);
  parsed.endedInsideRecord = reading.endedInsideRecord;
  return parsed;
}

}  // namespace travero
