// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey_file/survey_format.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "core/number_text.h"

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

// Room enough for a record: its texts, seven numbers and their line ends,
// the two zero lines, and what the last number may write past its end.
size_t recordBound(const StationRow& r) {
  return textItemBound(r.name) + textItemBound(r.fromName) + r.originalInput.size() +
         r.remark.size() + 7 * kNumberTextMax + 2 * kZeroLine.size() + 11 * kLineEnd.size() +
         (kNumberTextRoom - kNumberTextMax);
}

// The record's 13 lines; `out` has recordBound(r) bytes of room.
char* putRecord(const StationRow& r, char* out) {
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

// Room enough for the whole file: the title, the header and every record.
size_t fileBound(const SurveyHeader& header, const StationTable& table) {
  size_t bound = kFileTitle.size() + textItemBound(header.stationPrefix) + 13 * kNumberTextMax +
                 kIdentificationLine.size() + 13 * kLineEnd.size();
  for (int i = 0; i < table.count(); ++i) bound += recordBound(table.row(i));
  return bound;
}

}  // namespace

std::string fileTitleLine() {
  std::string out;
  line(out, kFileTitle);
  return out;
}

std::string headerBody(const SurveyHeader& header) {
  std::string out;
  appendTextItem(header.stationPrefix, out);
  out.append(kLineEnd);
  number(out, header.settings.declination);
  number(out, header.settings.backsightInUse);
  number(out, header.settings.reservedSetting1);
  line(out, "");
  number(out, header.settings.tapeFactor);
  number(out, header.settings.clinoMode);
  number(out, header.settings.reservedSetting2);
  number(out, header.settings.offsetsInUse);
  line(out, wholeNumberText(0));
  line(out, wholeNumberText(0));
  line(out, kIdentificationLine);
  return out;
}

void appendRecord(const StationRow& row, std::string& out) {
  const size_t start = out.size();
  out.resize(start + recordBound(row));
  out.resize(static_cast<size_t>(putRecord(row, out.data() + start) - out.data()));
}

void appendRecord(const StationRecord& record, std::string& out) {
  appendRecord(rowOf(record), out);
}

Status writeSurveyBody(const SurveyHeader& header, const StationTable& table, FileWriter& writer) {
  // The records go straight into a buffer of a piece's size, sized once
  // (larger only for a record that needs more), and each piece to the file
  // when the next record would not fit.
  std::string piece = headerBody(header);
  size_t used = piece.size();
  piece.resize(std::max(kWritePiece, used));
  for (int i = 0; i < table.count(); ++i) {
    const StationRow row = table.row(i);
    const size_t bound = recordBound(row);
    if (bound > piece.size() - used) {
      Status written = writer.write(std::string_view(piece).substr(0, used));
      if (!written.ok()) return written;
      used = 0;
      if (bound > piece.size()) piece.resize(bound);
    }
    used = static_cast<size_t>(putRecord(row, piece.data() + used) - piece.data());
  }
  return used == 0 ? Status{} : writer.write(std::string_view(piece).substr(0, used));
}

Status saveSurveyFile(const SurveyHeader& header, const StationTable& table, Drives& drives,
                      const std::string& drive, const std::string& file,
                      const std::function<void()>& titled,
                      const std::function<bool()>& mayReplace) {
  try {
    std::unique_ptr<FileWriter> writer;
    Status result = drives.create(drive, file, writer);
    if (result.ok()) writer->reserve(fileBound(header, table));
    if (result.ok()) result = writer->write(fileTitleLine());
    if (result.ok() && titled) titled();
    if (result.ok()) result = writeSurveyBody(header, table, *writer);
    if (result.ok()) result = mayReplace ? writer->commitNew() : writer->commit();
    if (result.kind() == StatusKind::kFileExists && mayReplace()) result = writer->commit();
    return result;  // the writer, dropped unfinished, removes its file
  } catch (const std::bad_alloc&) {
    return memoryFailure();
  }
}

std::string surveyFileText(const SurveyHeader& header, const StationTable& table) {
  std::string out = fileTitleLine() + headerBody(header);
  for (int i = 0; i < table.count(); ++i) appendRecord(table.row(i), out);
  return out;
}

}  // namespace travero
