// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/stored_numbers.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "core/number_scanner.h"
#include "export/export_status.h"
#include "survey_file/file_values.h"

namespace travero {

namespace {

constexpr size_t kHeaderLines = 13;
constexpr size_t kRecordLines = 13;
// Where a record's values stand among its lines, as the program writes it.
constexpr size_t kNameLine = 0;
constexpr size_t kFromLine = 1;

struct CoordinateField {
  size_t line;  // of its record
  const char* name;
  float StationRecord::*value;
};

constexpr CoordinateField kCoordinates[] = {
    {6, "delta north", &StationRecord::deltaNorth},
    {7, "delta east", &StationRecord::deltaEast},
    {8, "north", &StationRecord::north},
    {9, "east", &StationRecord::east},
};

// The lines of `text`, each without its line end.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool readsAsText(std::string_view line, const std::string& expected) {
  FileValueReader reader(line);
  std::string value;
  return reader.textItem(value) && value == expected;
}

// What is wrong with a coordinate's text, or "" when it is a number of
// single precision (an empty value is 0, as the program writes none).
std::string faultOf(std::string_view line) {
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return "";
  const std::string_view value = line.substr(start);
  const ScannedNumber number = scanNumber(value, kFileNumbers);
  if (!number.found) return "which is no number";
  if (!(std::fabs(number.value) <= FLT_MAX)) return "which is beyond single precision";
  return "";
}

// A value of the file, shown in a message as it stands, but not too long.
std::string shown(std::string_view line) {
  constexpr size_t kLongest = 40;
  std::string text(line.substr(0, kLongest));
  if (line.size() > kLongest) text += "...";
  return "'" + text + "'";
}

std::string stationOf(const StationRecord& r, size_t index) {
  return "station " + r.name + " (record " + std::to_string(index + 1) + ")";
}

}  // namespace

Status checkStoredNumbers(std::string_view text, const StationRows& records) {
  std::vector<std::string_view> lines;  // made when first needed
  for (size_t k = 0; k < records.size(); ++k) {
    const StationRecord& r = records[k];
    for (const CoordinateField& field : kCoordinates) {
      const float value = r.*field.value;
      // Only a 0 or the largest value can have come from such a text.
      if (value != 0 && std::fabs(value) != FLT_MAX) continue;
      if (lines.empty()) lines = linesOf(text);
      const size_t first = kHeaderLines + kRecordLines * k;
      const bool laidOut = first + kRecordLines <= lines.size() &&
                           readsAsText(lines[first + kNameLine], r.name) &&
                           readsAsText(lines[first + kFromLine], r.fromName);
      if (!laidOut) {
        if (value == 0) continue;
        return exportFailure(stationOf(r, k) + ": its " + field.name +
                             " is beyond single precision");
      }
      const std::string_view line = lines[first + field.line];
      const std::string fault = faultOf(line);
      if (fault.empty()) continue;
      return exportFailure("line " + std::to_string(first + field.line + 1) + ": the " +
                           field.name + " of " + stationOf(r, k) + " reads " + shown(line) + ", " +
                           fault);
    }
  }
  return {};
}

}  // namespace travero
