// SPDX-License-Identifier: GPL-2.0-or-later
// Survey files: the streaming reader, then W and R. The input's first byte
// sizes the table (1 to 128 rows) and says what the rest is:
//  - a file: a byte of how it is read (the bytes a read of the source gives,
//    1 to 16 or all; the buffer of the value reader, 16 to 256 bytes), a
//    byte of a fault (none, a read error or memory running out, and after
//    how much of the file), then the file's bytes. Read in those pieces
//    with the table's row limit, the survey must be the one read whole
//    without a limit, cut at the limit (the rest counted); every value read
//    through the small buffer must be the one read from the whole text; R
//    must take the complete records, as many as fit. With the fault, the
//    records handed over are the file's first ones, the fault is told, and
//    R changes nothing and prints nothing;
//  - a table: the prefix and the settings, then records, every text any
//    bytes but a line end (a length byte and the bytes) and every number any
//    finite float (four bytes).
// The table is then written with W's file writer and read again into a fresh
// table of the same size: every text and every record must come back the
// same (numbers as the seven digits the file holds), and writing that table
// again must give the same file.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_text.h"
#include "datafile/file_name.h"
#include "datafile/read_survey_file.h"
#include "datafile/save_dialogue.h"
#include "datafile/state_file.h"
#include "fuzz_check.h"
#include "support/piece_source.h"
#include "support/test_platform.h"
#include "survey_file/file_values.h"
#include "survey_file/survey_reader.h"

namespace {

using travero::fuzzing::fail;
using travero::fuzzing::quoted;
using travero::testing::PieceSource;

bool sameNumber(float a, float b) {
  return travero::numberText(a) == travero::numberText(b);
}

// Field by field, so that a failure names the field.
void checkSameRecord(const travero::StationRow& a, const travero::StationRow& b,
                     const std::string& what, bool exactNumbers) {
  auto same = [exactNumbers](float x, float y) { return exactNumbers ? x == y : sameNumber(x, y); };
  if (a.name != b.name) fail(what, "name " + quoted(a.name) + " became " + quoted(b.name));
  if (a.fromName != b.fromName)
    fail(what, "fromName " + quoted(a.fromName) + " became " + quoted(b.fromName));
  if (a.originalInput != b.originalInput)
    fail(what, "originalInput " + quoted(a.originalInput) + " became " + quoted(b.originalInput));
  if (a.remark != b.remark)
    fail(what, "remark " + quoted(a.remark) + " became " + quoted(b.remark));
  if (!(same(a.compass, b.compass) && same(a.tape, b.tape) && same(a.clino, b.clino) &&
        same(a.deltaNorth, b.deltaNorth) && same(a.deltaEast, b.deltaEast) &&
        same(a.north, b.north) && same(a.east, b.east)))
    fail(what, "the numbers of station " + quoted(a.name) + " changed");
}

void checkSameRecord(const travero::StationRecord& a, const travero::StationRecord& b,
                     const std::string& what, bool exactNumbers) {
  checkSameRecord(travero::rowOf(a), travero::rowOf(b), what, exactNumbers);
}

void checkSameHeader(const travero::ProgramState& a, const travero::ProgramState& b) {
  const travero::SurveyHeader x = travero::headerOf(a);
  const travero::SurveyHeader y = travero::headerOf(b);
  if (x.stationPrefix != y.stationPrefix)
    fail("the prefix after W and R",
         quoted(x.stationPrefix) + " became " + quoted(y.stationPrefix));
  const travero::FileSettings& p = x.settings;
  const travero::FileSettings& q = y.settings;
  if (!(sameNumber(p.declination, q.declination) &&
        sameNumber(p.backsightInUse, q.backsightInUse) &&
        sameNumber(p.reservedSetting1, q.reservedSetting1) &&
        sameNumber(p.tapeFactor, q.tapeFactor) && sameNumber(p.clinoMode, q.clinoMode) &&
        sameNumber(p.reservedSetting2, q.reservedSetting2) &&
        sameNumber(p.offsetsInUse, q.offsetsInUse)))
    fail("the settings after W and R");
}

// The table after R of `file` into an empty table with `capacity`.
travero::ProgramState readInto(const std::string& file, int capacity) {
  travero::testing::TestPlatform platform;
  travero::ProgramState state = travero::testing::freshState(capacity);
  if (!travero::loadSurvey(file, state, platform.console).ok())
    fail("R", "failed on a file in memory");
  if (platform.console.column() != 1) fail("R's message", "a line was left unfinished");
  return state;
}

// The file W writes of `state`.
std::string written(travero::ProgramState& state) {
  travero::testing::TestPlatform platform;
  const travero::DataFileName name{"A:", "FUZZ.TRV"};
  if (!travero::writeSurveyFile(state, platform.platform, name))
    fail("W", "the file was not written");
  return platform.drives.files["A:"]["FUZZ.TRV"];
}

// A text the table can hold: anything but a line end.
std::string textFrom(travero::fuzzing::InputBytes& input) {
  std::string text;
  for (int n = input.byte() % 64; n > 0 && !input.atEnd(); --n) {
    const char c = static_cast<char>(input.byte());
    if (c != '\n') text += c;
  }
  return text;
}

float numberFrom(travero::fuzzing::InputBytes& input) {
  const float value = input.floatBits();
  return std::isfinite(value) ? value : 0;
}

travero::ProgramState tableFrom(travero::fuzzing::InputBytes& input, int capacity) {
  travero::ProgramState state = travero::testing::freshState(capacity);
  travero::SurveyHeader header;
  header.stationPrefix = textFrom(input);
  for (float* setting :
       {&header.settings.declination, &header.settings.backsightInUse,
        &header.settings.reservedSetting1, &header.settings.tapeFactor, &header.settings.clinoMode,
        &header.settings.reservedSetting2, &header.settings.offsetsInUse}) {
    *setting = numberFrom(input);
  }
  travero::applyHeader(header, state);
  while (!input.atEnd() && !state.stations.full()) {
    travero::StationRecord r;
    r.name = textFrom(input);
    r.fromName = textFrom(input);
    r.compass = numberFrom(input);
    r.tape = numberFrom(input);
    r.clino = numberFrom(input);
    r.originalInput = textFrom(input);
    r.deltaNorth = numberFrom(input);
    r.deltaEast = numberFrom(input);
    r.north = numberFrom(input);
    r.east = numberFrom(input);
    r.remark = textFrom(input);
    state.stations.append(r);
  }
  return state;
}

void checkSameHeader(const travero::SurveyHeader& x, const travero::SurveyHeader& y,
                     const std::string& what) {
  const travero::FileSettings& a = x.settings;
  const travero::FileSettings& b = y.settings;
  if (!(x.stationPrefix == y.stationPrefix && a.declination == b.declination &&
        a.backsightInUse == b.backsightInUse && a.reservedSetting1 == b.reservedSetting1 &&
        a.tapeFactor == b.tapeFactor && a.clinoMode == b.clinoMode &&
        a.reservedSetting2 == b.reservedSetting2 && a.offsetsInUse == b.offsetsInUse))
    fail(what, "the headers differ");
}

// The values of the file in the format's order, read through a small buffer
// fed in pieces and from the whole text, must be the same, value by value;
// every other record is read past without keeping its values.
void checkBufferedValues(const std::string& file, size_t piece, size_t buffer) {
  using Kind = travero::FileItem::Kind;
  constexpr Kind kHeader[] = {Kind::kText,   Kind::kText,   Kind::kNumber, Kind::kNumber,
                              Kind::kNumber, Kind::kText,   Kind::kNumber, Kind::kNumber,
                              Kind::kNumber, Kind::kNumber, Kind::kNumber, Kind::kNumber,
                              Kind::kLine};
  constexpr Kind kRecord[] = {Kind::kText,   Kind::kText,   Kind::kNumber, Kind::kNumber,
                              Kind::kNumber, Kind::kLine,   Kind::kNumber, Kind::kNumber,
                              Kind::kNumber, Kind::kNumber, Kind::kNumber, Kind::kNumber,
                              Kind::kLine};
  travero::FileValueReader whole(file);
  PieceSource source(file, piece);
  travero::FileValueReader buffered(source, buffer);
  for (size_t n = 0;; ++n) {
    const bool header = n < std::size(kHeader);
    const Kind kind = header ? kHeader[n] : kRecord[(n - std::size(kHeader)) % std::size(kRecord)];
    const bool keep = header || (n - std::size(kHeader)) / std::size(kRecord) % 2 == 0;
    auto where = [n] { return "value " + std::to_string(n + 1); };
    if (whole.atLineEnd() != buffered.atLineEnd()) fail("the buffered reader's line end", where());
    bool a = false;
    bool b = false;
    std::string textA = "unread";
    std::string textB = "unread";
    float numberA = -1;
    float numberB = -1;
    switch (kind) {
      case Kind::kText:
        a = whole.textItem(textA);
        b = keep ? buffered.textItem(textB) : buffered.skipTextItem();
        break;
      case Kind::kNumber:
        a = whole.numberItem(numberA);
        b = keep ? buffered.numberItem(numberB) : buffered.skipNumberItem();
        break;
      case Kind::kLine:
        a = whole.wholeLine(textA);
        b = keep ? buffered.wholeLine(textB) : buffered.skipWholeLine();
        break;
    }
    if (a != b) fail("the buffered reader's end", where());
    if (!a) break;
    if (keep) {
      if (textA != textB)
        fail("a text through the buffer",
             where() + ": " + quoted(textA) + " became " + quoted(textB));
      if (!(numberA == numberB || (std::isnan(numberA) && std::isnan(numberB))))
        fail("a number through the buffer", where());
    }
    if (whole.stoodOnEmptyLine() != buffered.stoodOnEmptyLine())
      fail("the buffered reader's empty lines", where());
  }
  if (!(whole.atEnd() && buffered.atEnd())) fail("the buffered reader's end", "bytes left");
  if (!(whole.status().ok() && buffered.status().ok())) fail("the readers' status", "a failure");
}

// The records read whole (straight off the reader's buffer where their
// lines are plain) must be those the file gives read a value at a time by
// the rules, every complete record of it.
void checkRecordsByTheRules(const std::string& file, const travero::ParsedSurvey& whole) {
  travero::FileValueReader in(file);
  std::string text;
  float number = 0;
  bool read = true;
  for (const char kind : std::string_view("ttnnntnnnnnnl")) {
    read = read && (kind == 't'   ? in.textItem(text)
                    : kind == 'n' ? in.numberItem(number)
                                  : in.wholeLine(text));
  }
  if (!read) return;  // no header, so no records: checked against the reading by pieces
  size_t count = 0;
  for (; !in.atEnd(); ++count) {
    travero::StationRecord r;
    float unused = 0;
    if (!(in.textItem(r.name) && in.textItem(r.fromName) && in.numberItem(r.compass) &&
          in.numberItem(r.tape) && in.numberItem(r.clino) && in.wholeLine(r.originalInput) &&
          in.numberItem(r.deltaNorth) && in.numberItem(r.deltaEast) && in.numberItem(r.north) &&
          in.numberItem(r.east) && in.numberItem(unused) && in.numberItem(unused) &&
          in.wholeLine(r.remark)))
      break;
    if (count >= whole.records.size()) fail("the records read whole", "one too few");
    checkSameRecord(r, whole.records[count], "a record read whole", true);
  }
  if (count != whole.records.size()) fail("the records read whole", "one too many");
}

// A reading that fails part way (the disk, or memory): what was handed over
// is the file's first records, the failure is told, and R changes nothing
// and prints nothing.
void checkFailedReading(const std::string& file, const travero::ParsedSurvey& whole, size_t piece,
                        PieceSource::Failure failure, size_t failAfter, int capacity) {
  std::vector<travero::StationRecord> records;
  PieceSource source(file, piece, failure, failAfter);
  const travero::SurveyReading reading = travero::readSurvey(
      source, capacity + 1, [&](travero::StationRecord&& r) { records.push_back(std::move(r)); });
  const travero::Status expected =
      failure == PieceSource::Failure::kNoMemory
          ? travero::memoryFailure()
          : travero::Status{travero::StatusKind::kFailed, "Input/output error"};
  if (reading.status.kind() != expected.kind() || reading.status.message() != expected.message())
    fail("readSurvey of a failing source", "told: " + reading.status.message());
  if (records.size() > whole.records.size() || static_cast<long>(records.size()) != reading.taken)
    fail("readSurvey of a failing source", "handed over more than the file holds");
  // Every record handed over is whole: one that a failure cut short is none.
  for (size_t i = 0; i < records.size(); ++i) {
    checkSameRecord(whole.records[i], records[i], "readSurvey of a failing source", true);
  }

  travero::testing::TestPlatform platform;
  travero::ProgramState state = travero::testing::freshState(capacity);
  const travero::ProgramState before = state;
  PieceSource again(file, piece, failure, failAfter);
  if (travero::loadSurvey(again, state, platform.console).ok())
    fail("R of a failing source", "said it read the file");
  if (state.stationCount() != 0 || state.stationPrefix != before.stationPrefix ||
      state.settings.declination != before.settings.declination ||
      state.settings.tapeFactor != before.settings.tapeFactor)
    fail("R of a failing source", "changed the table or the settings");
  if (!platform.transcript().empty()) fail("R of a failing source", "printed something");
}

// R of any bytes takes what the file holds, as far as there is room.
travero::ProgramState readOfAnyBytes(travero::fuzzing::InputBytes& input, int capacity) {
  const uint8_t how = input.byte();
  const size_t piece = (how & 15) == 0 ? SIZE_MAX : how & 15;
  const size_t buffer = 16 + size_t{16} * (how >> 4);
  const uint8_t fault = input.byte();
  const std::string file = input.rest();

  const travero::ParsedSurvey whole = travero::parseSurveyFile(file);
  if ((fault & 3) == 1 || (fault & 3) == 2) {
    const auto failure =
        (fault & 3) == 1 ? PieceSource::Failure::kReadError : PieceSource::Failure::kNoMemory;
    checkFailedReading(file, whole, piece, failure, file.size() * (fault >> 2) / 63, capacity);
  }
  const long rows = capacity + 1;
  std::vector<travero::StationRecord> records;
  PieceSource source(file, piece);
  const travero::SurveyReading reading = travero::readSurvey(
      source, rows, [&](travero::StationRecord&& r) { records.push_back(std::move(r)); });
  const long all = static_cast<long>(whole.records.size());
  if (!reading.status.ok()) fail("readSurvey", "failed on a file in memory");
  if (!(reading.headerComplete == whole.headerComplete &&
        reading.endedInsideRecord == whole.endedInsideRecord))
    fail("readSurvey in pieces with a row limit", "ends otherwise than the file read whole");
  checkSameHeader(reading.header, whole.header, "readSurvey in pieces with a row limit");
  if (!(reading.taken == std::min(all, rows) && reading.leftOut == all - reading.taken &&
        static_cast<long>(records.size()) == reading.taken))
    fail("readSurvey's row limit",
         std::to_string(reading.taken) + " taken and " + std::to_string(reading.leftOut) +
             " left out of " + std::to_string(all) + " with room for " + std::to_string(rows));
  for (size_t i = 0; i < records.size(); ++i) {
    checkSameRecord(whole.records[i], records[i], "readSurvey in pieces", true);
  }
  checkBufferedValues(file, piece, buffer);
  checkRecordsByTheRules(file, whole);

  travero::ProgramState first = readInto(file, capacity);
  if (first.stationCount() != reading.taken)
    fail("R", "took " + std::to_string(first.stationCount()) + " records, not " +
                  std::to_string(reading.taken));
  for (int i = 0; i < first.stationCount(); ++i) {
    checkSameRecord(travero::rowOf(whole.records[static_cast<size_t>(i)]), first.stations.row(i),
                    "R's record", true);
  }
  return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  travero::fuzzing::InputBytes input(data, size);
  const uint8_t choice = input.byte();
  const int capacity = choice & 0x7f;  // rows 0 .. capacity
  travero::ProgramState first =
      (choice & 0x80) != 0 ? tableFrom(input, capacity) : readOfAnyBytes(input, capacity);

  const std::string once = written(first);
  travero::ProgramState second = readInto(once, capacity);
  if (second.stationCount() != first.stationCount())
    fail("the records after W and R",
         std::to_string(first.stationCount()) + " became " + std::to_string(second.stationCount()));
  for (int i = 0; i < first.stationCount(); ++i) {
    checkSameRecord(first.stations.row(i), second.stations.row(i), "a record after W and R", false);
  }
  checkSameHeader(first, second);
  if (written(second) != once) fail("W of what R read of W's file", "is another file");
  return 0;
}
