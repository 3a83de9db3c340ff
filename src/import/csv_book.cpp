// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/csv_book.h"

namespace travero {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Reads the rows of a text, keeping count of its lines.
class CsvReader {
 public:
  CsvReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

  bool atEnd() const { return pos_ >= text_.size(); }

  CsvRow row() {
    CsvRow row;
    row.line = line_;
    for (;;) {
      row.fields.emplace_back();
      std::string& field = row.fields.back();
      if (pos_ < text_.size() && text_[pos_] == '"') {
        if (!quoted(field, row)) return row;
      } else {
        plain(field);
      }
      if (pos_ >= text_.size()) return row;
      if (text_[pos_] == delimiter_) {
        ++pos_;
        continue;
      }
      endLine();
      return row;
    }
  }

 private:
  // Whether a line end starts at `at`: LF, or CR LF.
  size_t lineEndAt(size_t at) const {
    if (at < text_.size() && text_[at] == '\n') return 1;
    if (at + 1 < text_.size() && text_[at] == '\r' && text_[at + 1] == '\n') return 2;
    return 0;
  }

  void endLine() {
    pos_ += lineEndAt(pos_);
    ++line_;
  }

  // A field with no quotes around it: to the delimiter or the line end. A
  // quote inside it is taken as it stands.
  void plain(std::string& field) {
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != delimiter_ && lineEndAt(pos_) == 0) ++pos_;
    field.assign(text_.substr(start, pos_ - start));
  }

  // A field in quotes; false when the row can be read no further.
  bool quoted(std::string& field, CsvRow& row) {
    ++pos_;
    for (;;) {
      const size_t quote = text_.find('"', pos_);
      if (quote == std::string_view::npos) {
        take(field, text_.size());
        row.fault = "a field in quotes that never ends";
        return false;
      }
      take(field, quote);
      pos_ = quote + 1;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        field += '"';
        ++pos_;
        continue;
      }
      break;
    }
    if (pos_ >= text_.size() || text_[pos_] == delimiter_ || lineEndAt(pos_) != 0) return true;
    row.fault = "text after the closing quote of a field";
    while (pos_ < text_.size() && lineEndAt(pos_) == 0) ++pos_;
    return true;
  }

  // The text up to `end` into the field, counting the lines it spans.
  void take(std::string& field, size_t end) {
    const std::string_view piece = text_.substr(pos_, end - pos_);
    for (char c : piece) line_ += c == '\n' ? 1 : 0;
    field.append(piece);
    pos_ = end;
  }

  std::string_view text_;
  char delimiter_;
  size_t pos_ = 0;
  int line_ = 1;
};

std::string_view withoutMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

}  // namespace

char delimiterOf(std::string_view text) {
  text = withoutMark(text);
  bool inQuotes = false;
  for (char c : text) {
    if (c == '"') inQuotes = !inQuotes;
    if (inQuotes) continue;
    if (c == ',' || c == ';') return c;
    if (c == '\n') break;
  }
  return 0;
}

CsvBook readCsv(std::string_view text) {
  CsvBook book;
  const char delimiter = delimiterOf(text);
  book.delimiter = delimiter != 0 ? delimiter : ',';
  CsvReader reader(withoutMark(text), book.delimiter);
  while (!reader.atEnd()) book.rows.push_back(reader.row());
  return book;
}

bool blankRow(const CsvRow& row) {
  for (const std::string& field : row.fields) {
    if (field.find_first_not_of(" \t") != std::string::npos) return false;
  }
  return row.fault.empty();
}

}  // namespace travero
