// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey_file/file_values.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/number_scanner.h"
#include "platform/ascii.h"
#include "survey_file/plain_lines.h"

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
  bool endsNumber[256] = {};  // a blank, a comma or the line end
};

constexpr ByteClasses makeClasses() {
  ByteClasses k;
  for (int i = 0; i < 256; ++i) {
    char c = static_cast<char>(i);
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

// A kept value: the bytes [from, to) of the window, which `value` never
// overlaps. assign() would take replace()'s way, which allows for an
// overlap; a cleared string appended to takes a third of its time, and a
// read of a survey keeps four texts a record.
void keep(std::string& value, const char* from, const char* to) {
  value.clear();
  value.append(from, static_cast<size_t>(to - from));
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

// The bytes that a scan may look at past the guard: a short number's
// read-ahead, and a whole look of 32 (two words of 16) from the guard
// itself.
constexpr size_t kReadAhead = std::max<size_t>(kShortNumberReadAhead, 31);

// A buffer for a window of `size` bytes, the guard after it and the bytes
// that scans look at past the guard; zeros, so that no byte ever read is
// unset.
std::unique_ptr<char[]> newBuffer(size_t size) {
  return std::make_unique<char[]>(size + 1 + kReadAhead);
}

}  // namespace

FileValueReader::FileValueReader(std::string_view text)
    : ownSource_(std::make_unique<MemorySource>(text)),
      source_(ownSource_.get()),
      bufferSize_(kBufferSize),
      buffer_(newBuffer(bufferSize_)),
      data_(buffer_.get()) {
  buffer_[0] = '\n';
}

FileValueReader::FileValueReader(ByteSource& source, size_t bufferSize)
    : source_(&source),
      bufferSize_(std::max<size_t>(bufferSize, 16)),
      buffer_(newBuffer(bufferSize_)),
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

namespace {

// The reads of a value whose line lies whole in the window. Each scan stops
// at an LF at the latest, and the guard is one; a scan that runs into the
// guard while the file goes on past it (`more`) reads nothing and returns
// null: the window must grow first. Otherwise the value is stored (when
// asked for) and the read returns where the next value starts.

// Whether a value that starts at `p`, before the guard, stands alone on an
// empty line: a CR just before the guard is no line end when the file ends
// there.
bool emptyLineAt(const char* p, const char* limit) {
  return *p == '\n' || (*p == '\r' && p[1] == '\n' && p + 1 < limit);
}

const char* skipBlanksFrom(const char* p) {
  while (isBlank(*p)) ++p;
  return p;
}

// The first byte from `p` on that is `a` or `b`; the guard ends the search
// if nothing else does. With SSE2, 16 bytes are looked at a time: each
// look starts at the guard at the latest, and the buffer's read-ahead
// holds the rest of it.
const char* findEither(const char* p, char a, char b) {
#if defined(__SSE2__)
  const __m128i as = _mm_set1_epi8(a);
  const __m128i bs = _mm_set1_epi8(b);
  for (;; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int found =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, as), _mm_cmpeq_epi8(bytes, bs)));
    if (found != 0) return p + std::countr_zero(static_cast<unsigned>(found));
  }
#else
  while (*p != a && *p != b) ++p;
  return p;
#endif
}

// The bytes of [p, p + 16) that are `c`, one bit each, the first the
// lowest. The 16 bytes must be readable (the buffer's read-ahead).
unsigned bytesOf(const char* p, char c) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
#else
  unsigned found = 0;
  for (unsigned i = 0; i < 16; ++i) found |= (p[i] == c ? 1u : 0u) << i;
  return found;
#endif
}

// A value in double quotes: to the closing quote or the line end; after a
// closing quote the rest up to a comma or line end is skipped.
[[gnu::noinline]] const char* quotedTextIn(const char* s, const char* limit, bool more,
                                           std::string* value) {
  const char* q = findEither(s + 1, '"', '\n');
  const bool closed = q < limit && *q == '"';
  const char* r = closed ? findEither(q + 1, ',', '\n') : q;
  if (r == limit && more) return nullptr;
  if (value != nullptr) {
    if (closed) {
      keep(*value, s + 1, q);
      if (q[1] == '%') decodeQuotes(*value);
    } else {
      keep(*value, s + 1, q < limit && q > s + 1 && q[-1] == '\r' ? q - 1 : q);
    }
  }
  return r < limit ? r + 1 : limit;
}

const char* textIn(const char* p, const char* limit, bool more, std::string* value) {
  const char* s = skipBlanksFrom(p);
  if (s < limit && *s == '"') return quotedTextIn(s, limit, more, value);
  const char* q = findEither(s, ',', '\n');
  if (q == limit && more) return nullptr;
  if (value != nullptr) {
    const char* v = q;
    if (q < limit && *q == '\n' && v > s && v[-1] == '\r') --v;
    while (v > s && isBlank(v[-1])) --v;
    keep(*value, s, v);
  }
  return q < limit ? q + 1 : limit;
}

// Whether [from, to) is nothing but line ends: then each value read there
// stood alone on an empty line (such a value takes just its line end), and
// only then.
bool onlyLineEnds(const char* from, const char* to) {
  while (from != to) {
    if (*from == '\n') {
      ++from;
    } else if (*from == '\r' && to - from >= 2 && from[1] == '\n') {
      from += 2;
    } else {
      return false;
    }
  }
  return true;
}

// The end of a number's value as the file writes it: a blank, CR LF.
bool blankCrLfAt(const char* t) {
  uint32_t four;
  std::memcpy(&four, t, sizeof four);
  if constexpr (std::endian::native == std::endian::little) {
    return (four & 0xFFFFFF) == (uint32_t{' '} | uint32_t{'\r'} << 8 | uint32_t{'\n'} << 16);
  } else {
    return t[0] == ' ' && t[1] == '\r' && t[2] == '\n';
  }
}

// Where the value of a number that ends at `t` ends, and the next starts;
// null when the window must grow first.
[[gnu::noinline]] const char* numberValueEnd(const char* t, const char* limit, bool more) {
  while (!kClasses.endsNumber[byte(*t)]) ++t;
  const char* u = skipBlanksFrom(t);
  if (more && (u == limit || (*u == '\r' && u + 1 == limit))) return nullptr;
  if (u < limit && (*u == ',' || *u == '\n')) return u + 1;
  if (*u == '\r' && u + 1 < limit && u[1] == '\n') return u + 2;
  return u;  // more on the line: the next value starts here
}

// A number's value. Its line end (or comma) is found first, 16 bytes at a
// time; where the value is a short number with only blanks (and the CR of
// a CR LF) after it, as the file writes its numbers, that number is read
// in place and the next value starts past the line end. That way where the
// next value starts never waits for the number, whose reading only has to
// confirm it. Any other value is scanned a byte at a time.
const char* numberIn(const char* p, const char* limit, bool more, float* value) {
  const char* const lineEnd = findEither(p, ',', '\n');
  const char* const s = skipBlanksFrom(p);
  if (lineEnd < limit && value != nullptr) {
    const char* e = lineEnd;
    if (lineEnd - s > 2 && blankCrLfAt(lineEnd - 2)) {
      e = lineEnd - 2;  // as the file writes it: a blank, CR LF
    } else {
      if (*e == '\n' && e > s && e[-1] == '\r') --e;
      while (e > s && isBlank(e[-1])) --e;
    }
    if (readShortFileNumber(s, e, *value)) return lineEnd + 1;
  }
  // The number is scanned where it lies (the guard stops that scan too);
  // whatever follows it up to the end of the value is no part of it.
  FileNumber read;
  const char* t = s;
  if (value != nullptr) {
    read = scanFileNumberAt(s);
    t += read.used;
  } else {
    while (!kClasses.endsNumber[byte(*t)]) ++t;
  }
  const char* next = blankCrLfAt(t) && t + 2 < limit ? lineEnd + 1 : numberValueEnd(t, limit, more);
  if (next != nullptr && value != nullptr) *value = read.value;
  return next;
}

const char* lineIn(const char* p, const char* limit, bool more, std::string* value) {
  const char* q = findEither(p, '\n', '\n');
  if (q == limit && more) return nullptr;
  if (value != nullptr) keep(*value, p, q < limit && q > p && q[-1] == '\r' ? q - 1 : q);
  return q < limit ? q + 1 : limit;
}

const char* itemIn(const FileItem& item, const char* p, const char* limit, bool more) {
  switch (item.kind) {
    case FileItem::Kind::kText:
      return textIn(p, limit, more, item.text);
    case FileItem::Kind::kNumber:
      return numberIn(p, limit, more, item.number);
    case FileItem::Kind::kLine:
      break;
  }
  return lineIn(p, limit, more, item.text);
}

}  // namespace

// Each value is read straight off the window when its line lies whole in
// it, the window's bounds held in locals for as many values as it holds
// (the reads above are inlined here, their one use, all but their rare
// paths). A value that runs past the window reads more and starts again; a
// line longer than the buffer goes to the spanning reads below. Whether a value stood alone on
// an empty line is seen from where it starts, looked at only while every
// value before it did, and for the last one.
bool FileValueReader::items(const FileItem* run, size_t count, bool& onlyEmptyLines) {
  bool allEmpty = true;
  const FileItem* item = run;
  const FileItem* const last = run + count;
  while (item != last) {
    if (atEnd()) {
      onlyEmptyLines = allEmpty;
      return false;
    }
    const char* p = data_ + pos_;
    const char* const limit = data_ + end_;
    const bool more = !sourceEnded_;
    const char* const first = p;
    const char* lastStart = nullptr;
    for (; item != last; ++item) {
      if (p == limit) break;
      const char* next = itemIn(*item, p, limit, more);
      if (next == nullptr) break;
      lastStart = p;
      p = next;
    }
    if (lastStart != nullptr) {
      emptyLine_ = emptyLineAt(lastStart, limit);
      if (allEmpty) allEmpty = onlyLineEnds(first, p);
    }
    pos_ = static_cast<size_t>(p - data_);
    if (item != last && p != limit && !grow()) {
      spanningRead(*item);
      allEmpty = allEmpty && emptyLine_;
      ++item;
    }
  }
  onlyEmptyLines = allEmpty;
  return true;
}

// The lines' ends come first, from the LFs of 32 bytes at a time (a
// record's lines are short: a few looks hold them all), so that finding
// the end of one line waits for no line before it.
bool PlainLines::find(size_t count) {
  if (count == 0 || count > kMost) return false;
  const char* const first = in_.data_ + in_.pos_;
  const char* const limit = in_.data_ + in_.end_;
  size_t found = 0;
  for (const char* block = first; found < count; block += 32) {
    // The guard ends the window: a look that holds it is the last.
    if (block > limit) return false;
    for (unsigned lineEnds = bytesOf(block, '\n') | bytesOf(block + 16, '\n') << 16; lineEnds != 0;
         lineEnds &= lineEnds - 1) {
      ends_[found++] = block + static_cast<unsigned>(std::countr_zero(lineEnds));
    }
  }
  if (ends_[count - 1] >= limit) return false;  // the run goes on past the window
  first_ = first;
  return true;
}

void PlainLines::take(size_t count) {
  const Line last = lineAt(count - 1);
  in_.emptyLine_ = last.from == last.end;
  in_.pos_ = static_cast<size_t>(ends_[count - 1] + 1 - in_.data_);
}

bool FileValueReader::plainLines(const FileItem* run, size_t count) {
  PlainLines lines(*this);
  if (!lines.find(count)) return false;
  std::string_view unusedText;
  float unusedNumber = 0;
  for (size_t i = 0; i < count; ++i) {
    const FileItem& item = run[i];
    std::string_view& text = item.view != nullptr ? *item.view : unusedText;
    float& number = item.number != nullptr ? *item.number : unusedNumber;
    const bool plain = item.kind == FileItem::Kind::kText     ? lines.text(i, text)
                       : item.kind == FileItem::Kind::kNumber ? lines.number(i, number)
                                                              : lines.line(i, text);
    if (!plain) return false;
  }
  lines.take(count);
  return true;
}

void FileValueReader::spanningRead(const FileItem& item) {
  switch (item.kind) {
    case FileItem::Kind::kText:
      spanningText(item.text);
      return;
    case FileItem::Kind::kNumber:
      spanningNumber(item.number);
      return;
    case FileItem::Kind::kLine:
      spanningLine(item.text);
      return;
  }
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

void FileValueReader::spanningText(std::string* value) {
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
}

void FileValueReader::spanningNumber(float* value) {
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
}

void FileValueReader::spanningLine(std::string* value) {
  emptyLine_ = false;
  std::string_view whole = take(StopAt{'\n'}, value != nullptr);
  bool lineEnd = pos_ < end_;
  if (value != nullptr) value->assign(lineEnd ? withoutCr(whole) : whole);
  if (lineEnd) ++pos_;
}

}  // namespace travero
