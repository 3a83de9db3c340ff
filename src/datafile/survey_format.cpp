#include "datafile/survey_format.h"

#include <utility>

#include "core/number_text.h"
#include "datafile/survey_reader.h"
#include "platform/ascii.h"
#include "platform/byte_source.h"

namespace travero {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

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
  bool plain = text.find(',') == std::string_view::npos &&
               (text.empty() || (!kQuotedAtTheEdges.contains(text.front()) &&
                                 !kQuotedAtTheEdges.contains(text.back()) && text.front() != '"'));
  if (plain) {
    out.append(text);
    return;
  }
  out += '"';
  if (text.find('"') == std::string_view::npos) {
    out.append(text);
    out += '"';
    return;
  }
  for (char c : text) {
    if (c == '"') {
      out.append("%22");
    } else if (c == '%') {
      out.append("%25");
    } else {
      out += c;
    }
  }
  out.append("\"%");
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
  appendTextItem(record.name, out);
  out.append(kLineEnd);
  appendTextItem(record.fromName, out);
  out.append(kLineEnd);
  number(out, record.compass);
  number(out, record.tape);
  number(out, record.clino);
  line(out, record.originalInput);
  number(out, record.deltaNorth);
  number(out, record.deltaEast);
  number(out, record.north);
  number(out, record.east);
  line(out, wholeNumberText(0));
  line(out, wholeNumberText(0));
  line(out, record.remark);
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
