// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/stored_numbers.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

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
};

// In the order of Waiting::values.
constexpr CoordinateField kCoordinates[] = {
    {6, "delta north"},
    {7, "delta east"},
    {8, "north"},
    {9, "east"},
};

// The first line of record `index`, where the program writes it.
size_t firstLineOf(size_t index) {
  return kHeaderLines + kRecordLines * index;
}

// Only a 0 or the largest value can have come from a text that is no number
// of single precision.
bool mayBeMadeUp(float value) {
  return value == 0 || std::fabs(value) == FLT_MAX;
}

bool readsAsText(std::string_view line, std::string_view expected) {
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

// The line ends of `bytes`, eight bytes a step: every byte of the file is
// counted, and a byte at a time cost a tenth of the whole export.
size_t countLineEnds(std::string_view bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7F;
  constexpr size_t kStep = sizeof(uint64_t);
  // Steps counted in the bytes of one word before they are added: fewer
  // than 256 line ends in all, so that the sum fits the top byte.
  constexpr size_t kRound = 31 * kStep;
  size_t count = 0;
  size_t at = 0;
  while (bytes.size() - at >= kStep) {
    const size_t end = at + std::min(kRound, (bytes.size() - at) / kStep * kStep);
    uint64_t counts = 0;
    for (; at < end; at += kStep) {
      uint64_t word = 0;
      std::memcpy(&word, bytes.data() + at, kStep);
      const uint64_t x = word ^ (kOnes * '\n');  // a line end's byte is 0
      counts += (~(((x & kLow) + kLow) | x) >> 7) & kOnes;
    }
    count += static_cast<size_t>((counts * kOnes) >> 56);
  }
  return count + static_cast<size_t>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                bytes.end(), '\n'));
}

std::string stationOf(std::string_view name, size_t index) {
  return "station " + std::string(name) + " (record " + std::to_string(index + 1) + ")";
}

}  // namespace

void StoredNumberCheck::text(std::string_view bytes) {
  const size_t before = lineEnds_;
  lineEnds_ += countLineEnds(bytes);
  if (bytes.empty() || fault_) return;
  dropUnneeded();
  pieces_.push_back({kept_.size(), before});
  kept_.append(bytes);
  while (!fault_ && waitingFrom_ < waiting_.size() &&
         lineEnds_ >= firstLineOf(waiting_[waitingFrom_].index) + kRecordLines) {
    look(waiting_[waitingFrom_++]);
  }
}

void StoredNumberCheck::record(const StationRow& r) {
  const size_t index = records_++;
  if (fault_) return;
  const float values[4] = {r.deltaNorth, r.deltaEast, r.north, r.east};
  if (std::none_of(std::begin(values), std::end(values), mayBeMadeUp)) return;
  Waiting w{index, std::string(r.name), std::string(r.fromName), {}};
  std::copy(std::begin(values), std::end(values), w.values);
  if (waitingFrom_ == waiting_.size()) {
    waiting_.clear();
    waitingFrom_ = 0;
    if (lineEnds_ >= firstLineOf(index) + kRecordLines) {
      look(w);
      return;
    }
  }
  waiting_.push_back(std::move(w));
}

Status StoredNumberCheck::result() {
  while (!fault_ && waitingFrom_ < waiting_.size()) look(waiting_[waitingFrom_++]);
  return fault_ ? *fault_ : Status{};
}

std::optional<size_t> StoredNumberCheck::lineStart(size_t line) {
  if (lineEnds_ < line) return std::nullopt;
  size_t at = 0;
  size_t ends = 0;  // line ends still to pass from `at`
  if (cursorOffset_ && cursorLine_ <= line) {
    at = *cursorOffset_;
    ends = line - cursorLine_;
  } else {
    // The last piece that begins before the line does.
    auto piece = std::partition_point(pieces_.begin(), pieces_.end(),
                                      [line](const Piece& p) { return p.lineEndsBefore < line; });
    --piece;
    at = piece->offset;
    ends = line - piece->lineEndsBefore;
  }
  for (; ends > 0; --ends) at = kept_.find('\n', at) + 1;
  cursorLine_ = line;
  cursorOffset_ = at;
  return at;
}

void StoredNumberCheck::look(const Waiting& w) {
  const size_t first = firstLineOf(w.index);
  std::array<std::string_view, kRecordLines> lines;
  std::optional<bool> laidOut;  // looked at once, when first needed
  for (size_t f = 0; f < std::size(kCoordinates); ++f) {
    const float value = w.values[f];
    if (!mayBeMadeUp(value)) continue;
    if (!laidOut) {
      // The record's lines, each without its line end; too few where the
      // text ends inside them.
      std::optional<size_t> at = lineStart(first);
      bool complete = at.has_value();
      for (size_t i = 0; complete && i < kRecordLines; ++i) {
        complete = *at < kept_.size();
        if (!complete) break;
        const size_t end = std::min(kept_.find('\n', *at), kept_.size());
        std::string_view line(kept_.data() + *at, end - *at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines[i] = line;
        at = std::min(end + 1, kept_.size());
      }
      laidOut = complete && readsAsText(lines[kNameLine], w.name) &&
                readsAsText(lines[kFromLine], w.fromName);
    }
    const CoordinateField& field = kCoordinates[f];
    if (!*laidOut) {
      if (value == 0) continue;
      fault_ = exportFailure(stationOf(w.name, w.index) + ": its " + field.name +
                             " is beyond single precision");
      return;
    }
    const std::string_view line = lines[field.line];
    const std::string fault = faultOf(line);
    if (fault.empty()) continue;
    fault_ =
        exportFailure("line " + std::to_string(first + field.line + 1) + ": the " + field.name +
                      " of " + stationOf(w.name, w.index) + " reads " + shown(line) + ", " + fault);
    return;
  }
}

void StoredNumberCheck::dropUnneeded() {
  const size_t needed =
      firstLineOf(waitingFrom_ < waiting_.size() ? waiting_[waitingFrom_].index : records_);
  size_t keep = 0;  // the first piece that may hold a needed line
  while (keep + 1 < pieces_.size() && pieces_[keep + 1].lineEndsBefore < needed) ++keep;
  if (keep == 0) return;
  const size_t dropped = pieces_[keep].offset;
  // Only once the rest is no larger, so that each byte moves about once.
  if (dropped < kept_.size() - dropped) return;
  kept_.erase(0, dropped);
  pieces_.erase(pieces_.begin(), pieces_.begin() + static_cast<std::ptrdiff_t>(keep));
  for (Piece& p : pieces_) p.offset -= dropped;
  if (cursorOffset_ && *cursorOffset_ >= dropped) {
    *cursorOffset_ -= dropped;
  } else {
    cursorOffset_.reset();
  }
}

}  // namespace travero
