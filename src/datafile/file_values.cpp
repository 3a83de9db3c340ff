#include "datafile/file_values.h"

#include <cfloat>
#include <cstdlib>

namespace travero {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

float leadingNumber(std::string_view text) {
  std::string number;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < text.size() && isDigit(text[i])) {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && isDigit(text[i])) {
      number += text[i++];
      digits = true;
    }
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool expDigits = false;
    while (j < text.size() && isDigit(text[j])) {
      exponent += text[j++];
      expDigits = true;
    }
    if (expDigits) number += exponent;
  }
  double value = std::strtod(number.c_str(), nullptr);
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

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
  while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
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
    while (end > start && isBlank(text_[end - 1])) --end;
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
  size_t start = pos_;
  while (pos_ < text_.size() && !isBlank(text_[pos_]) && text_[pos_] != ',' && !atLineEnd()) {
    ++pos_;
  }
  value = leadingNumber(text_.substr(start, pos_ - start));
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
