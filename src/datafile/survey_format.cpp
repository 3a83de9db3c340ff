#include "datafile/survey_format.h"

#include "core/number_text.h"
#include "datafile/file_values.h"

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

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

SurveyHeader headerOf(const ProgramState& state) {
  const InstrumentSettings& s = state.settings;
  return SurveyHeader{state.stationPrefix, s.declination, s.backsightInUse,   s.reservedSetting1,
                      s.tapeFactor,        s.clinoMode,   s.reservedSetting2, s.offsetsInUse};
}

void applyHeader(const SurveyHeader& header, ProgramState& state) {
  InstrumentSettings& s = state.settings;
  state.stationPrefix = header.stationPrefix;
  s.declination = header.declination;
  s.backsightInUse = header.backsightInUse;
  s.reservedSetting1 = header.reservedSetting1;
  s.tapeFactor = header.tapeFactor;
  s.clinoMode = header.clinoMode;
  s.reservedSetting2 = header.reservedSetting2;
  s.offsetsInUse = header.offsetsInUse;
}

std::string fileTextItem(const std::string& text) {
  bool quote = text.find(',') != std::string::npos ||
               (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
  return quote ? "\"" + text + "\"" : text;
}

std::string fileTitleLine() {
  std::string out;
  line(out, kFileTitle);
  return out;
}

std::string headerBody(const SurveyHeader& header) {
  std::string out;
  line(out, fileTextItem(header.stationPrefix));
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
  line(out, fileTextItem(record.name));
  line(out, fileTextItem(record.fromName));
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
  FileValueReader in(text);
  std::string skipped;
  float unused = 0;
  SurveyHeader& h = parsed.header;
  parsed.headerComplete = in.textItem(skipped) && in.textItem(h.stationPrefix) &&
                          in.numberItem(h.declination) && in.numberItem(h.backsightInUse) &&
                          in.numberItem(h.reservedSetting1) && in.textItem(skipped) &&
                          in.numberItem(h.tapeFactor) && in.numberItem(h.clinoMode) &&
                          in.numberItem(h.reservedSetting2) && in.numberItem(h.offsetsInUse) &&
                          in.numberItem(unused) && in.numberItem(unused) && in.wholeLine(skipped);
  if (!parsed.headerComplete) {
    parsed.header = SurveyHeader{};
    return parsed;
  }
  while (!in.atEnd()) {
    StationRecord r;
    bool complete = in.textItem(r.name) && in.textItem(r.fromName) && in.numberItem(r.compass) &&
                    in.numberItem(r.tape) && in.numberItem(r.clino) &&
                    in.wholeLine(r.originalInput) && in.numberItem(r.deltaNorth) &&
                    in.numberItem(r.deltaEast) && in.numberItem(r.north) && in.numberItem(r.east) &&
                    in.numberItem(unused) && in.numberItem(unused) && in.wholeLine(r.remark);
    if (!complete) {
      parsed.endedInsideRecord = true;
      break;
    }
    parsed.records.push_back(std::move(r));
  }
  return parsed;
}

}  // namespace travero
