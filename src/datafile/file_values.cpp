#include "datafile/file_values.h"

#include "core/number_scanner.h"
#include "platform/ascii.h"

namespace travero {

bool FileValueReader::atLineEnd() const {
  return pos_ < text_.size() &&
         (text_[pos_] == '\n' ||
          (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n'));
}

void FileValueReader::consumeLineEnd() {
  if (text_[pos_] == '\r') ++pos_;
  ++pos_;
}

void FileValueReader::skipBlanks() {
  while (pos_ < text_.size() && kFileBlanks.contains(text_[pos_])) ++pos_;
}

bool FileValueReader::textItem(std::string& value) {
  if (atEnd()) return false;
  skipBlanks();
  if (pos_ < text_.size() && text_[pos_] == '"') {
    size_t start = ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && !atLineEnd()) ++pos_;
    value.assign(text_.substr(start, pos_ - start));
    if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd()) ++pos_;
  } else {
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd()) ++pos_;
    size_t end = pos_;
    while (end > start && kFileBlanks.contains(text_[end - 1])) --end;
    value.assign(text_.substr(start, end - start));
  }
  if (pos_ < text_.size()) {
    if (text_[pos_] == ',') {
      ++pos_;
    } else {
      consumeLineEnd();
    }
  }
  return true;
}

bool FileValueReader::numberItem(float& value) {
  if (atEnd()) return false;
  skipBlanks();
  // The number the value begins with; the rest of the value is passed over.
  const FileNumber number = scanFileNumber(text_.substr(pos_));
  value = number.value;
  pos_ += number.used;
  while (pos_ < text_.size() && !kFileBlanks.contains(text_[pos_]) && text_[pos_] != ',' &&
         !atLineEnd()) {
    ++pos_;
  }
  skipBlanks();
  if (pos_ < text_.size()) {
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (atLineEnd()) {
      consumeLineEnd();
    }
  }
  return true;
}

bool FileValueReader::wholeLine(std::string& value) {
  if (atEnd()) return false;
  size_t start = pos_;
  while (pos_ < text_.size() && !atLineEnd()) ++pos_;
  value.assign(text_.substr(start, pos_ - start));
  if (pos_ < text_.size()) consumeLineEnd();
  return true;
}

}  // namespace travero
