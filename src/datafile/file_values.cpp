#include "datafile/file_values.h"

#include <algorithm>
#include <cstring>

#include "core/number_scanner.h"
#include "platform/ascii.h"

namespace travero {

namespace {

constexpr bool isBlank(char c) {
  return kFileBlanks.contains(c);
}

constexpr char kCtrlZ = 0x1A;

// What the scans of a line stop at, byte by byte. An LF stops every scan:
// the window always ends with one (the real line end or the guard after
// the last byte), so no scan needs a bound of its own.
struct ByteClasses {
  bool blank[256] = {};
  bool endsNumber[256] = {};  // a blank, a comma or the line end
};

constexpr ByteClasses makeClasses() {
  ByteClasses k;
  for (int i = 0; i < 256; ++i) {
    char c = static_cast<char>(i);
    k.blank[i] = isBlank(c);
    k.endsNumber[i] = isBlank(c) || c == ',' || c == '\n';
  }
  return k;
}

constexpr ByteClasses kClasses = makeClasses();

inline unsigned char byte(char c) {
  return static_cast<unsigned char>(c);
}

// Stops at a byte; found with memchr, which is fast on long lines.
struct StopAt {
  char c;
};

const char* findStop(const char* from, const char* last, StopAt stop) {
  const void* found = std::memchr(from, stop.c, static_cast<size_t>(last - from));
  return found != nullptr ? static_cast<const char*>(found) : last;
}

template <typename Stop>
const char* findStop(const char* from, const char* last, Stop stop) {
  while (from != last && !stop(*from)) ++from;
  return from;
}

// The CR of a CR LF that ended a value belongs to the line end.
std::string_view withoutCr(std::string_view value) {
  if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
  return value;
}

// %22 and %25 back into the double quote and the percent sign.
void decodeQuotes(std::string& text) {
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && text[i + 1] == '2' &&
        (text[i + 2] == '2' || text[i + 2] == '5')) {
      text[out++] = text[i + 2] == '2' ? '"' : '%';
      i += 2;
    } else {
      text[out++] = text[i];
    }
  }
  text.resize(out);
}

}  // namespace

FileValueReader::FileValueReader(std::string_view text)
    : ownSource_(std::make_unique<MemorySource>(text)),
      source_(ownSource_.get()),
      bufferSize_(kBufferSize),
      buffer_(new char[bufferSize_ + 1]),
      data_(buffer_.get()) {
  buffer_[0] = '\n';
}

FileValueReader::FileValueReader(ByteSource& source, size_t bufferSize)
    : source_(&source),
      bufferSize_(std::max<size_t>(bufferSize, 16)),
      buffer_(new char[bufferSize_ + 1]),
      data_(buffer_.get()) {
  buffer_[0] = '\n';
}

bool FileValueReader::fill(size_t want) {
  if (end_ - pos_ >= want) return true;
  if (sourceEnded_) return false;
  std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  while (end_ < want && !sourceEnded_) {
    // A held Ctrl-Z keeps its place in front of what is read now.
    size_t at = end_ + (heldCtrlZ_ ? 1 : 0);
    size_t got = 0;
    Status read = source_->read(buffer_.get() + at, bufferSize_ - at, got);
    if (!read.ok()) status_ = read;
    if (!read.ok() || got == 0) {
      sourceEnded_ = true;
      heldCtrlZ_ = false;  // it was the file's last byte: no part of it
      break;
    }
    if (heldCtrlZ_) buffer_[end_++] = kCtrlZ;
    end_ += got;
    heldCtrlZ_ = buffer_[end_ - 1] == kCtrlZ;
    if (heldCtrlZ_) --end_;
  }
  buffer_[end_] = '\n';  // the guard that ends every scan
  return end_ - pos_ >= want;
}

bool FileValueReader::grow() {
  if (end_ - pos_ + 2 > bufferSize_) return false;
  fill(end_ - pos_ + 1);
  return true;
}

bool FileValueReader::emptyLineAt(const char* p, const char* limit) {
  return p < limit && (*p == '\n' || (*p == '\r' && p + 1 < limit && p[1] == '\n'));
}

// The items of a line that lies whole in the window. A scan that runs into
// the guard at the window's end, while the file goes on, reads more and
// starts the item again; a line longer than the buffer goes to the
// spanning reads below.
bool FileValueReader::text(std::string* value) {
  for (;;) {
    if (atEnd()) return false;
    const char* p = data_ + pos_;
    const char* limit = data_ + end_;
    const char* s = p;
    while (kClasses.blank[byte(*s)]) ++s;
    if (s < limit && *s == '"') {
      const char* q = s + 1;
      while (*q != '"' && *q != '\n') ++q;
      const char* r = q;
      if (q < limit && *q == '"') {
        r = q + 1;
        while (*r != ',' && *r != '\n') ++r;
      }
      if (r == limit && !sourceEnded_) {
        if (!grow()) return spanningText(value);
        continue;
      }
      emptyLine_ = false;
      if (value != nullptr) {
        if (q < limit && *q == '"') {
          value->assign(s + 1, q);
          if (q[1] == '%') decodeQuotes(*value);
        } else {
          value->assign(s + 1, q < limit && q > s + 1 && q[-1] == '\r' ? q - 1 : q);
        }
      }
      pos_ = r < limit ? static_cast<size_t>(r + 1 - data_) : end_;
      return true;
    }
    const char* q = s;
    while (*q != ',' && *q != '\n') ++q;
    if (q == limit && !sourceEnded_) {
      if (!grow()) return spanningText(value);
      continue;
    }
    emptyLine_ = emptyLineAt(p, limit);
    if (value != nullptr) {
      const char* v = q;
      if (q < limit && *q == '\n' && v > s && v[-1] == '\r') --v;
      while (v > s && kClasses.blank[byte(v[-1])]) --v;
      value->assign(s, v);
    }
    pos_ = q < limit ? static_cast<size_t>(q + 1 - data_) : end_;
    return true;
  }
}

bool FileValueReader::number(float* value) {
  for (;;) {
    if (atEnd()) return false;
    const char* p = data_ + pos_;
    const char* limit = data_ + end_;
    const char* s = p;
    while (kClasses.blank[byte(*s)]) ++s;
    const char* t = s;
    while (!kClasses.endsNumber[byte(*t)]) ++t;
    const char* u = t;
    while (kClasses.blank[byte(*u)]) ++u;
    if (!sourceEnded_ && (u == limit || (*u == '\r' && u + 1 == limit))) {
      if (!grow()) return spanningNumber(value);
      continue;
    }
    emptyLine_ = emptyLineAt(p, limit);
    if (value != nullptr) {
      const char* v = t;
      if (t < limit && *t == '\n' && v > s && v[-1] == '\r') --v;
      *value = scanFileNumber(std::string_view(s, static_cast<size_t>(v - s))).value;
    }
    if (u < limit && (*u == ',' || *u == '\n')) {
      pos_ = static_cast<size_t>(u + 1 - data_);
    } else if (*u == '\r' && u + 1 < limit && u[1] == '\n') {
      pos_ = static_cast<size_t>(u + 2 - data_);
    } else {
      pos_ = static_cast<size_t>(u - data_);  // more on the line: the next item starts here
    }
    return true;
  }
}

bool FileValueReader::line(std::string* value) {
  for (;;) {
    if (atEnd()) return false;
    const char* p = data_ + pos_;
    const char* limit = data_ + end_;
    const char* q = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(limit - p)));
    if (q == nullptr && !sourceEnded_) {
      if (!grow()) return spanningLine(value);
      continue;
    }
    if (q == nullptr) q = limit;
    emptyLine_ = emptyLineAt(p, limit);
    if (value != nullptr) value->assign(p, q < limit && q > p && q[-1] == '\r' ? q - 1 : q);
    pos_ = q < limit ? static_cast<size_t>(q + 1 - data_) : end_;
    return true;
  }
}

bool FileValueReader::items(const FileItem* run, size_t count, bool& onlyEmptyLines) {
  onlyEmptyLines = true;
  for (const FileItem* item = run; item != run + count; ++item) {
    bool read = false;
    switch (item->kind) {
      case FileItem::Kind::kText:
        read = text(item->text);
        break;
      case FileItem::Kind::kNumber:
        read = number(item->number);
        break;
      case FileItem::Kind::kLine:
        read = line(item->text);
        break;
    }
    if (!read) return false;
    if (!emptyLine_) onlyEmptyLines = false;
  }
  return true;
}

// Lines longer than the buffer: the same rules, a piece of the line at a
// time. After a value that take() ended, the byte that ended it is in the
// window (or the file is over), so looking at it reads nothing and the
// value's view stays good.

template <typename Stop>
std::string_view FileValueReader::take(Stop stop, bool keep) {
  // A value far longer than the buffer leaves no lasting room behind.
  if (scratch_.capacity() > 4 * kBufferSize) std::string().swap(scratch_);
  bool spilled = false;
  while (pos_ < end_ || fill(1)) {
    const char* from = data_ + pos_;
    const char* last = data_ + end_;
    const char* at = findStop(from, last, stop);
    pos_ = static_cast<size_t>(at - data_);
    if (at != last) {
      if (!keep) return {};
      if (!spilled) return {from, static_cast<size_t>(at - from)};
      scratch_.append(from, at);
      return scratch_;
    }
    if (keep) {
      if (!spilled) scratch_.clear();
      scratch_.append(from, last);
      spilled = true;
    }
  }
  return spilled ? std::string_view(scratch_) : std::string_view();
}

bool FileValueReader::atLineEnd() {
  if (pos_ == end_ && !fill(1)) return false;
  if (next() == '\n') return true;
  return next() == '\r' && fill(2) && data_[pos_ + 1] == '\n';
}

void FileValueReader::skipBlanks() {
  while ((pos_ < end_ || fill(1)) && isBlank(next())) ++pos_;
}

void FileValueReader::consumeSeparator() {
  if (pos_ == end_ && !fill(1)) return;
  if (next() == ',' || next() == '\n') {
    ++pos_;
  } else if (atLineEnd()) {
    pos_ += 2;
  }
}

bool FileValueReader::spanningText(std::string* value) {
  emptyLine_ = false;  // a line longer than the buffer is no empty line
  skipBlanks();
  if ((pos_ < end_ || fill(1)) && next() == '"') {
    ++pos_;
    std::string_view quoted = take([](char c) { return c == '"' || c == '\n'; }, value != nullptr);
    bool closed = pos_ < end_ && next() == '"';
    if (value != nullptr) value->assign(closed || pos_ == end_ ? quoted : withoutCr(quoted));
    if (closed) {
      ++pos_;
      if (value != nullptr && (pos_ < end_ || fill(1)) && next() == '%') decodeQuotes(*value);
      take([](char c) { return c == ',' || c == '\n'; }, false);
    }
  } else {
    std::string_view plain = take([](char c) { return c == ',' || c == '\n'; }, value != nullptr);
    if (value != nullptr) {
      if (pos_ < end_ && next() == '\n') plain = withoutCr(plain);
      while (!plain.empty() && isBlank(plain.back())) plain.remove_suffix(1);
      value->assign(plain);
    }
  }
  consumeSeparator();
  return true;
}

bool FileValueReader::spanningNumber(float* value) {
  emptyLine_ = false;
  skipBlanks();
  std::string_view token =
      take([](char c) { return isBlank(c) || c == ',' || c == '\n'; }, value != nullptr);
  if (value != nullptr) {
    if (pos_ < end_ && next() == '\n') token = withoutCr(token);
    *value = scanFileNumber(token).value;
  }
  skipBlanks();
  consumeSeparator();
  return true;
}

bool FileValueReader::spanningLine(std::string* value) {
  emptyLine_ = false;
  std::string_view whole = take(StopAt{'\n'}, value != nullptr);
  bool lineEnd = pos_ < end_;
  if (value != nullptr) value->assign(lineEnd ? withoutCr(whole) : whole);
  if (lineEnd) ++pos_;
  return true;
}

}  // namespace travero
