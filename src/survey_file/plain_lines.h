// SPDX-License-Identifier: GPL-2.0-or-later
// A run of lines read straight off a FileValueReader's window, each value
// on a line of its own in the plainest form (see FileValueReader::
// plainLines, which reads a run of any kinds through this): for a caller
// that knows its run's kinds and reads them one by one in order, so that
// no line asks what kind it is. The reads are inline for that caller.
//
//   PlainLines lines(in);
//   if (lines.find(3) && lines.text(0, name) && lines.number(1, x) && lines.line(2, rest))
//     lines.take(3);
//
// Lines are named by their place in the run (from 0), so that a caller
// that names them by constants keeps no count of its own. Nothing is
// consumed until take(): where a line is not plain, the caller reads the
// run by the rules (FileValueReader::items), with the same values.
// Texts are views that last until the reader's next read.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/number_scanner.h"
#include "platform/ascii.h"
#include "survey_file/file_values.h"

namespace travero {

class PlainLines {
 public:
  static constexpr size_t kMost = FileValueReader::kPlainRunMost;

  explicit PlainLines(FileValueReader& in) : in_(in) {}

  // The next `count` lines of the window (1 to kMost) found; false where
  // the run's last line end is not in the window yet (or `count` is out of
  // range).
  bool find(size_t count);
  // Line `i` as a text item with no comma and no double quote in front:
  // its value, blanks trimmed.
  bool text(size_t i, std::string_view& value) {
    const Line l = lineAt(i);
    const std::string_view trimmed = trimmedLine(l.from, l.end);
    if (holdsComma(l.from, l.end) || (!trimmed.empty() && trimmed.front() == '"')) return false;
    value = trimmed;
    return true;
  }
  // Line `i` as a number in the short form the file writes
  // (readShortFileNumber) with only blanks around it. Inlined at each of a
  // record's nine calls: the compiler leaves some out of line otherwise,
  // which costs a read of 32 767 records about 1.3 M instructions.
  [[gnu::always_inline]] bool number(size_t i, float& value) {
    const Line l = lineAt(i);
    return plainNumber(l.from, l.end, value);
  }
  // Line `i` whole.
  bool line(size_t i, std::string_view& value) {
    const Line l = lineAt(i);
    value = {l.from, static_cast<size_t>(l.end - l.from)};
    return true;
  }
  // The run's first `count` lines consumed from the reader (at least one).
  void take(size_t count);

 private:
  // A line without its line end.
  struct Line {
    const char* from;
    const char* end;
  };
  Line lineAt(size_t i) const {
    const char* const from = i == 0 ? first_ : ends_[i - 1] + 1;
    const char* const lineEnd = ends_[i];
    // Before the LF of any line but the first lies at least the LF before
    // it, so only the first line's byte there may be outside the run (or
    // the window).
    const bool crLf = (i > 0 || lineEnd > from) && lineEnd[-1] == '\r';
    return {from, crLf ? lineEnd - 1 : lineEnd};
  }

  static std::string_view trimmedLine(const char* from, const char* to) {
    while (from != to && kFileBlanks.contains(*from)) ++from;
    while (to != from && kFileBlanks.contains(to[-1])) --to;
    return {from, static_cast<size_t>(to - from)};
  }
  // A text item's line is short: a comma is looked for byte by byte.
  static bool holdsComma(const char* from, const char* to) {
    for (; from != to; ++from) {
      if (*from == ',') return true;
    }
    return false;
  }
  // As the file writes a number line: a blank or "-", the figure, a blank
  // (" 0 " most often: each record's two unused values, a level shot's
  // inclination); else a short number with any blanks around it. A comma
  // anywhere makes it no short number, so none is looked for.
  static bool plainNumber(const char* from, const char* to, float& value) {
    const ptrdiff_t length = to - from;
    if (length == 3 && from[0] == ' ' && from[1] == '0' && from[2] == ' ') {
      value = 0;
      return true;
    }
    // Either way the figure starts at the second byte, and the first is
    // its sign; any other form is read below.
    if (length > 2 && to[-1] == ' ' && (from[0] == ' ' || from[0] == '-') &&
        readShortFileDigits(from + 1, to - 1, from[0] == '-', value)) {
      return true;
    }
    return trimmedNumber(from, to, value);
  }
  // The rest of plainNumber, for a line the file did not write: out of
  // line, so that the common forms are inlined at every call.
  [[gnu::noinline]] static bool trimmedNumber(const char* from, const char* to, float& value) {
    const std::string_view trimmed = trimmedLine(from, to);
    return readShortFileNumber(trimmed.data(), trimmed.data() + trimmed.size(), value);
  }

  FileValueReader& in_;
  const char* first_ = nullptr;  // where the run starts
  // Each line's LF, with room for every one of the last look; set by find()
  // before any is read, so not cleared for each record.
  const char* ends_[kMost + 32];
};

}  // namespace travero
