// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the values of a data file, one at a time, by the three rules of
// the format. A line end is LF, or CR LF. Each read returns false, and
// leaves the value alone, when the file had ended before it. Blanks are
// spaces only (kFileBlanks): a tab is part of a value.
//
// The bytes come from memory or from a ByteSource through a buffer of fixed
// size, so a file of any size is read in one pass in bounded memory; only a
// value being kept needs room of its own. One final Ctrl-Z (the end mark of
// older editors) is not part of the file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_source.h"
#include "platform/status.h"

namespace travero {

// One value of a run of values: how it is read, and where it goes (all
// null: read past, nothing kept or converted). A text goes to `text` when
// items() reads it, to `view` when plainLines() does.
struct FileItem {
  enum class Kind { kText, kNumber, kLine };
  Kind kind;
  std::string* text = nullptr;
  float* number = nullptr;
  std::string_view* view = nullptr;
};

class FileValueReader {
 public:
  static constexpr size_t kBufferSize = size_t{64} * 1024;

  // Every byte of `text`, which must outlive the reader.
  explicit FileValueReader(std::string_view text);
  // The bytes of `source`, through a buffer of `bufferSize` bytes (at least
  // 16). May throw std::bad_alloc for the buffer.
  explicit FileValueReader(ByteSource& source, size_t bufferSize = kBufferSize);

  // No byte is left (or the source failed: see status()).
  bool atEnd() { return pos_ == end_ && !fill(1); }
  // The next bytes are a line end: what is left of the line is empty.
  bool atLineEnd();
  // Whether the last value read stood alone on an empty line.
  bool stoodOnEmptyLine() const { return emptyLine_; }
  // Ok, or why the source could not be read; reading then stops as at the
  // end of the file.
  const Status& status() const { return status_; }

  // Blanks skipped; a value in double quotes runs to the closing quote (or
  // the line end), anything else to the next comma or line end with its
  // trailing blanks dropped. The comma or line end that ends it is consumed;
  // after a closing quote, the rest up to them is skipped. A closing quote
  // followed by "%" marks a value written with %22 for each double quote and
  // %25 for each percent sign (see text_item.h), which are turned back.
  bool textItem(std::string& value) { return one({FileItem::Kind::kText, &value}); }
  // Blanks skipped; the value runs to the next blank, comma or line end and
  // is read as a number of the file (the number it begins with, see
  // scanFileNumber; 0 when it has none); blanks after it and a comma or line
  // end are consumed.
  bool numberItem(float& value) { return one({FileItem::Kind::kNumber, nullptr, &value}); }
  // Every character up to the line end, unchanged; the line end is consumed.
  bool wholeLine(std::string& value) { return one({FileItem::Kind::kLine, &value}); }
  // The same reads for values that are not kept: nothing is stored or
  // converted.
  bool skipTextItem() { return one({FileItem::Kind::kText}); }
  bool skipNumberItem() { return one({FileItem::Kind::kNumber}); }
  bool skipWholeLine() { return one({FileItem::Kind::kLine}); }
  // A run of values in order, as a record of a file is read (in one call,
  // so that the values that lie whole in the window are read straight off
  // it). False when the file ended before the last; `onlyEmptyLines` then
  // tells whether each value read before stood alone on an empty line.
  bool items(const FileItem* run, size_t count, bool& onlyEmptyLines);
  // The most values plainLines() reads in one run.
  static constexpr size_t kPlainRunMost = 16;
  // The same run read straight off the window where each of its values
  // stands alone on a line of its own there, in the plainest form: a text
  // item with no comma and no double quote in front, a number in the short
  // form the file writes (readShortFileNumber) with only blanks around it,
  // any whole line. Texts are given as views (the items' `view`) that last
  // until the next read. False, with nothing read, where a value is not so
  // or the run's last line end is not in the window yet (or the run is
  // empty or longer than kPlainRunMost): items() then reads the run by the
  // rules, with the same values. A caller that knows its run's kinds reads
  // the same way through PlainLines (plain_lines.h) line by line.
  bool plainLines(const FileItem* run, size_t count);

 private:
  friend class PlainLines;  // reads the window in place

  // One value, as a run of one.
  bool one(const FileItem& item) {
    bool onlyEmptyLine = false;
    return items(&item, 1, onlyEmptyLine);
  }
  // A value whose line is longer than the buffer, read a piece at a time.
  void spanningRead(const FileItem& item);
  void spanningText(std::string* value);
  void spanningNumber(float* value);
  void spanningLine(std::string* value);

  // At least `want` bytes in the window unless the file ends first. The
  // window moves to the front of the buffer, and an LF is kept just past
  // its end as the guard that stops every scan.
  bool fill(size_t want);
  // One more byte in the window (or the file's end known); false when the
  // window already fills the buffer.
  bool grow();
  // The next byte (there must be one).
  char next() const { return data_[pos_]; }
  // Consumes the bytes up to the first that `stop` holds for, or to the end
  // of the file. Kept, they come back as a view that lasts until the next
  // read of the file; not kept, the view is empty.
  template <typename Stop>
  std::string_view take(Stop stop, bool keep);
  void skipBlanks();
  // Consumes a comma or a line end if one comes next.
  void consumeSeparator();

  std::unique_ptr<ByteSource> ownSource_;  // the text's, when read from memory
  ByteSource* source_;
  size_t bufferSize_;
  std::unique_ptr<char[]> buffer_;
  const char* data_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool sourceEnded_ = false;
  bool heldCtrlZ_ = false;  // a Ctrl-Z that ended the last read, not yet known to be final
  bool emptyLine_ = false;
  Status status_;
  std::string scratch_;  // a kept value that crosses the buffer's end
};

}  // namespace travero
