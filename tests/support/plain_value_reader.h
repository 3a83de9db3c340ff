// SPDX-License-Identifier: GPL-2.0-or-later
// The rules of a data file's values (see survey_file/file_values.h), read
// straight off a text held whole, byte by byte, with the numbers read by
// the strtod reference: what the buffered reader must give, for the tests
// and the fuzz targets that compare the two. Spaces are the blanks; a tab
// is part of a value.
#pragma once

#include <string>
#include <string_view>

#include "support/reference_numbers.h"

namespace travero::testing {

class PlainValueReader {
 public:
  explicit PlainValueReader(std::string_view text) : t_(text) {
    if (!t_.empty() && t_.back() == '\x1a') t_.remove_suffix(1);  // the end mark
  }

  // Each read returns false, and leaves the value alone, at the end.
  bool text(std::string& value) {
    if (!start()) return false;
    skipBlanks();
    if (pos_ < t_.size() && t_[pos_] == '"') {
      size_t first = ++pos_;
      while (pos_ < t_.size() && t_[pos_] != '"' && !atLineEnd()) ++pos_;
      value.assign(t_.substr(first, pos_ - first));
      if (pos_ < t_.size() && t_[pos_] == '"') {
        ++pos_;
        if (pos_ < t_.size() && t_[pos_] == '%') value = decoded(value);
      }
      while (pos_ < t_.size() && t_[pos_] != ',' && !atLineEnd()) ++pos_;
    } else {
      size_t first = pos_;
      while (pos_ < t_.size() && t_[pos_] != ',' && !atLineEnd()) ++pos_;
      size_t end = pos_;
      while (end > first && t_[end - 1] == ' ') --end;
      value.assign(t_.substr(first, end - first));
    }
    if (pos_ < t_.size()) {
      if (t_[pos_] == ',') {
        ++pos_;
      } else {
        consumeLineEnd();
      }
    }
    return true;
  }

  bool number(float& value) {
    if (!start()) return false;
    skipBlanks();
    size_t first = pos_;
    while (pos_ < t_.size() && t_[pos_] != ' ' && t_[pos_] != ',' && !atLineEnd()) ++pos_;
    value = referenceFileNumber(t_.substr(first, pos_ - first));
    skipBlanks();
    if (pos_ < t_.size()) {
      if (t_[pos_] == ',') {
        ++pos_;
      } else if (atLineEnd()) {
        consumeLineEnd();
      }
    }
    return true;
  }

  bool line(std::string& value) {
    if (!start()) return false;
    size_t first = pos_;
    while (pos_ < t_.size() && !atLineEnd()) ++pos_;
    value.assign(t_.substr(first, pos_ - first));
    if (pos_ < t_.size()) consumeLineEnd();
    return true;
  }

  bool atEnd() const { return pos_ >= t_.size(); }
  // Whether the last value read started at a line end: it stood alone on
  // an empty line.
  bool stoodOnEmptyLine() const { return emptyLine_; }

 private:
  bool start() {
    if (atEnd()) return false;
    emptyLine_ = atLineEnd();
    return true;
  }
  bool atLineEnd() const {
    return pos_ < t_.size() &&
           (t_[pos_] == '\n' || (t_[pos_] == '\r' && pos_ + 1 < t_.size() && t_[pos_ + 1] == '\n'));
  }
  void consumeLineEnd() {
    if (t_[pos_] == '\r') ++pos_;
    ++pos_;
  }
  void skipBlanks() {
    while (pos_ < t_.size() && t_[pos_] == ' ') ++pos_;
  }
  static std::string decoded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s.compare(i, 3, "%22") == 0) {
        out += '"';
        i += 2;
      } else if (s.compare(i, 3, "%25") == 0) {
        out += '%';
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  }

  std::string_view t_;
  size_t pos_ = 0;
  bool emptyLine_ = false;
};

}  // namespace travero::testing
