// Reading the values of a data file, one at a time, by the three rules of
// the format. A line end is LF, or CR LF. Each read returns false, and
// leaves the value alone, when the file had ended before it. Blanks are
// spaces only (kFileBlanks): a tab is part of a value.
#pragma once

#include <string>
#include <string_view>

namespace travero {

class FileValueReader {
 public:
  explicit FileValueReader(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }

  // Blanks skipped; a value in double quotes runs to the closing quote (or
  // the line end), anything else to the next comma or line end with its
  // trailing blanks dropped. The comma or line end that ends it is consumed;
  // after a closing quote, the rest up to them is skipped.
  bool textItem(std::string& value);
  // Blanks skipped; the value runs to the next blank, comma or line end and
  // is read as a number of the file (the number it begins with, see
  // scanFileNumber; 0 when it has none); blanks after it and a comma or line
  // end are consumed.
  bool numberItem(float& value);
  // Every character up to the line end, unchanged; the line end is consumed.
  bool wholeLine(std::string& value);

 private:
  bool atLineEnd() const;
  void consumeLineEnd();
  void skipBlanks();

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace travero
