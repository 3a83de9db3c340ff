#include "datafile/survey_format.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "core/number_text.h"
#include "datafile/survey_reader.h"
#include "platform/ascii.h"
#include "platform/byte_source.h"

namespace travero {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// wholeNumberText(0) on its line: each of a record's two unused fields.
constexpr std::string_view kZeroLine = " 0 \r\n";

void line(std::string& out, std::string_view text) {
  out.append(text);
  out.append(kLineEnd);
}

void number(std::string& out, float value) {
  line(out, numberText(value));
}

// A text with one of these at either end is quoted. The reader drops only
// spaces, but files have always quoted a tab there too, and a text that
// needs no quoting is written as it always was.
constexpr BlankSet kQuotedAtTheEdges{" \t"};

// The pieces of a record, written straight into a buffer that has room
// for them (see recordBound): no string of their own.

char* put(std::string_view text, char* out) {
  return std::copy(text.begin(), text.end(), out);
}

char* putLine(std::string_view text, char* out) {
  return put(kLineEnd, put(text, out));
}

char* putNumberLine(float value, char* out) {
  return put(kLineEnd, putNumberText(value, out));
}

bool isPlainItem(std::string_view text) {
  return text.find(',') == std::string_view::npos &&
         (text.empty() || (!kQuotedAtTheEdges.contains(text.front()) &&
                           !kQuotedAtTheEdges.contains(text.back()) && text.front() != '"'));
}

char* putTextItem(std::string_view text, char* out) {
  if (isPlainItem(text)) return put(text, out);
  *out++ = '"';
  if (text.find('"') == std::string_view::npos) {
    out = put(text, out);
    *out++ = '"';
    return out;
  }
  for (char c : text) {
    if (c == '"') {
      out = put("%22", out);
    } else if (c == '%') {
      out = put("%25", out);
    } else {
      *out++ = c;
    }
  }
  return put("\"%", out);
}

// Room enough for a text item: every byte escaped, the quotes and the mark.
size_t textItemBound(std::string_view text) {
  return 3 * text.size() + 3;
}

// Room enough for a record: its texts, seven numbers and their line ends,
// the two zero lines, and what the last number may write past its end.
size_t recordBound(const StationRecord& r) {
  return textItemBound(r.name) + textItemBound(r.fromName) + r.originalInput.size() +
         r.remark.size() + 7 * kNumberTextMax + 2 * kZeroLine.size() + 11 * kLineEnd.size() +
         (kNumberTextRoom - kNumberTextMax);
}

// The record's 13 lines; `out` has recordBound(r) bytes of room.
char* putRecord(const StationRecord& r, char* out) {
  out = put(kLineEnd, putTextItem(r.name, out));
  out = put(kLineEnd, putTextItem(r.fromName, out));
  out = putNumberLine(r.compass, out);
  out = putNumberLine(r.tape, out);
  out = putNumberLine(r.clino, out);
  out = putLine(r.originalInput, out);
  out = putNumberLine(r.deltaNorth, out);
  out = putNumberLine(r.deltaEast, out);
  out = putNumberLine(r.north, out);
  out = putNumberLine(r.east, out);
  out = put(kZeroLine, out);
  out = put(kZeroLine, out);
  return putLine(r.remark, out);
}

}  // namespace

SurveyHeader headerOf(const ProgramState& state) {
  const InstrumentSettings& s = state.settings;
  return SurveyHeader{state.stationPrefix, s.declination, s.backsightInUse,   s.reservedSetting1,
                      s.tapeFactor,        s.clinoMode,   s.reservedSetting2, s.offsetsInUse};
}

void applyHeader(SurveyHeader header, ProgramState& state) {
  InstrumentSettings& s = state.settings;
  state.stationPrefix = std::move(header.stationPrefix);
  s.declination = header.declination;
  s.backsightInUse = header.backsightInUse;
  s.reservedSetting1 = header.reservedSetting1;
  s.tapeFactor = header.tapeFactor;
  s.clinoMode = header.clinoMode;
  s.reservedSetting2 = header.reservedSetting2;
  s.offsetsInUse = header.offsetsInUse;
}

void appendTextItem(std::string_view text, std::string& out) {
  const size_t start = out.size();
  out.resize(start + textItemBound(text));
  out.resize(static_cast<size_t>(putTextItem(text, out.data() + start) - out.data()));
}

std::string fileTextItem(std::string_view text) {
  std::string out;
  appendTextItem(text, out);
  return out;
}

std::string fileTitleLine() {
  std::string out;
  line(out, kFileTitle);
  return out;
}

std::string headerBody(const SurveyHeader& header) {
  std::string out;
  appendTextItem(header.stationPrefix, out);
  out.append(kLineEnd);
  number(out, header.declination);
  number(out, header.backsightInUse);
  number(out, header.reservedSetting1);
  line(out, "");
  number(out, header.tapeFactor);
  number(out, header.clinoMode);
  number(out, header.reservedSetting2);
  number(out, header.offsetsInUse);
  line(out, wholeNumberText(0));
  line(out, wholeNumberText(0));
  line(out, kIdentificationLine);
  return out;
}

void appendRecord(const StationRecord& record, std::string& out) {
  const size_t start = out.size();
  out.resize(start + recordBound(record));
  out.resize(static_cast<size_t>(putRecord(record, out.data() + start) - out.data()));
}

Status writeSurveyBody(const ProgramState& state, FileWriter& writer) {
  std::string piece = headerBody(headerOf(state));
  piece.reserve(kWritePiece + 4096);
  for (int i = 0; i < state.stationCount(); ++i) {
    appendRecord(state.stations.row(i), piece);
    if (piece.size() >= kWritePiece) {
      Status written = writer.write(piece);
      if (!written.ok()) return written;
      piece.clear();
    }
  }
  return piece.empty() ? Status{} : writer.write(piece);
}

Status saveSurveyFile(const ProgramState& state, Drives& drives, const std::string& drive,
                      const std::string& file, const std::function<void()>& titled,
                      const std::function<bool()>& mayReplace) {
  try {
    std::unique_ptr<FileWriter> writer;
    Status result = drives.create(drive, file, writer);
    if (result.ok()) result = writer->write(fileTitleLine());
    if (result.ok() && titled) titled();
    if (result.ok()) result = writeSurveyBody(state, *writer);
    if (result.ok()) result = mayReplace ? writer->commitNew() : writer->commit();
    if (result.kind() == StatusKind::kFileExists && mayReplace()) result = writer->commit();
    return result;  // the writer, dropped unfinished, removes its file
  } catch (const std::bad_alloc&) {
    return memoryFailure();
  }
}

std::string surveyFileBody(const ProgramState& state) {
  std::string out = headerBody(headerOf(state));
  for (int i = 0; i < state.stationCount(); ++i) appendRecord(state.stations.row(i), out);
  return out;
}

std::string surveyFileText(const ProgramState& state) {
  return fileTitleLine() + surveyFileBody(state);
}

ParsedSurvey parseSurveyFile(std::string_view text) {
  ParsedSurvey parsed;
  MemorySource source(text);
  SurveyReading reading = readSurvey(source, std::nullopt, [&](StationRecord&& record) {
    parsed.records.push_back(std::move(record));
  });
  parsed.headerComplete = reading.headerComplete;
  parsed.header = std::move(reading.header);
  parsed.endedInsideRecord = reading.endedInsideRecord;
  return parsed;
}

}  // namespace travero
