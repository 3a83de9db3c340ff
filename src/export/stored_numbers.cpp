// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/stored_numbers.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "core/number_scanner.h"
#include "export/export_status.h"
#include "platform/byte_source.h"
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

// The lines of a text's records, found from its start only as far as they
// are asked for, each without its line end.
class RecordLines {
 public:
  explicit RecordLines(std::string_view text) : rest_(text) {}

  // The lines of the record that begins at line `first`, which is never
  // before the last one asked for; null where the text ends inside them.
  const std::array<std::string_view, kRecordLines>* at(size_t first) {
    if (!found_ || first != first_) {
      for (; next_ < first && !rest_.empty(); ++next_) nextLine();
      found_ = true;
      first_ = first;
      complete_ = next_ == first;
      for (size_t i = 0; complete_ && i < kRecordLines; ++i, ++next_) {
        complete_ = !rest_.empty();
        lines_[i] = nextLine();
      }
    }
    return complete_ ? &lines_ : nullptr;
  }

 private:
  std::string_view nextLine() {
    const size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
  }

  std::string_view rest_;
  size_t next_ = 0;  // the index of the line rest_ begins with
  bool found_ = false;
  size_t first_ = 0;
  bool complete_ = false;
  std::array<std::string_view, kRecordLines> lines_;
};

bool readsAsText(std::string_view line, const std::string& expected) {
  // A small window: a survey whose coordinates are often 0 asks this of
  // most records, and the reader's usual 64 KiB, zeroed, cost far more
  // than the line.
  constexpr size_t kWindow = 256;
  MemorySource source(line);
  FileValueReader reader(source, kWindow);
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
  RecordLines lines(text);
  for (size_t k = 0; k < records.size(); ++k) {
    const StationRecord& r = records[k];
    const size_t first = kHeaderLines + kRecordLines * k;
    const std::array<std::string_view, kRecordLines>* record = nullptr;
    std::optional<bool> laidOut;  // looked at once a record, when first needed
    for (const CoordinateField& field : kCoordinates) {
      const float value = r.*field.value;
      // Only a 0 or the largest value can have come from such a text.
      if (value != 0 && std::fabs(value) != FLT_MAX) continue;
      if (!laidOut) {
        record = lines.at(first);
        laidOut = record != nullptr && readsAsText((*record)[kNameLine], r.name) &&
                  readsAsText((*record)[kFromLine], r.fromName);
      }
      if (!*laidOut) {
        if (value == 0) continue;
        return exportFailure(stationOf(r, k) + ": its " + field.name +
                             " is beyond single precision");
      }
      const std::string_view line = (*record)[field.line];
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
