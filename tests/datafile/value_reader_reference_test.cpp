// The value reader, which reads a file a buffer at a time, against a plain
// reading of the whole text by the same rules, on random texts made of the
// bytes the rules care about.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/file_values.h"
#include "support/piece_source.h"
#include "support/reference_numbers.h"

namespace travero {
namespace {

// The rules, read straight off a text held whole (spaces are the blanks
// here; the random texts hold no tab, which the rules may or may not call
// a blank).
class WholeTextReader {
 public:
  explicit WholeTextReader(std::string_view text) : t_(text) {
    if (!t_.empty() && t_.back() == '\x1a') t_.remove_suffix(1);  // the end mark
  }

  bool text(std::string& value) {
    if (atEnd()) return false;
    skipBlanks();
    if (pos_ < t_.size() && t_[pos_] == '"') {
      size_t start = ++pos_;
      while (pos_ < t_.size() && t_[pos_] != '"' && !atLineEnd()) ++pos_;
      value.assign(t_.substr(start, pos_ - start));
      if (pos_ < t_.size() && t_[pos_] == '"') {
        ++pos_;
        if (pos_ < t_.size() && t_[pos_] == '%') value = decoded(value);
      }
      while (pos_ < t_.size() && t_[pos_] != ',' && !atLineEnd()) ++pos_;
    } else {
      size_t start = pos_;
      while (pos_ < t_.size() && t_[pos_] != ',' && !atLineEnd()) ++pos_;
      size_t end = pos_;
      while (end > start && t_[end - 1] == ' ') --end;
      value.assign(t_.substr(start, end - start));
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
    if (atEnd()) return false;
    skipBlanks();
    size_t start = pos_;
    while (pos_ < t_.size() && t_[pos_] != ' ' && t_[pos_] != ',' && !atLineEnd()) ++pos_;
    value = testing::referenceFileNumber(t_.substr(start, pos_ - start));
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
    if (atEnd()) return false;
    size_t start = pos_;
    while (pos_ < t_.size() && !atLineEnd()) ++pos_;
    value.assign(t_.substr(start, pos_ - start));
    if (pos_ < t_.size()) consumeLineEnd();
    return true;
  }

 private:
  bool atEnd() const { return pos_ >= t_.size(); }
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
};

struct Random {
  unsigned state;
  unsigned below(unsigned n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  }
};

// What each read gave, in order.
template <typename Reader>
std::vector<std::string> readsOf(Reader& in, const std::string& rules) {
  std::vector<std::string> got;
  for (char rule : rules) {
    std::string text;
    float number = 0;
    bool read = false;
    if (rule == 't') {
      read = in.text(text);
    } else if (rule == 'n') {
      read = in.number(number);
      text = std::to_string(number);
    } else {
      read = in.line(text);
    }
    got.push_back(read ? text : "(end)");
  }
  return got;
}

struct Buffered {
  FileValueReader& in;
  bool text(std::string& v) { return in.textItem(v); }
  bool number(float& v) { return in.numberItem(v); }
  bool line(std::string& v) { return in.wholeLine(v); }
};

TEST(FileValueReader, AgreesWithAPlainReadingOfTheWholeText) {
  static constexpr char kBytes[] = {' ',  ' ', ',', '"', '%', '2', '5',    '\r', '\n',
                                    '\n', 'a', '1', '.', '-', 'E', '\x1a', '7',  '0'};
  Random random{2024};
  for (int trial = 0; trial < 3000; ++trial) {
    std::string text;
    size_t length = random.below(trial < 2000 ? 60 : 400);
    for (size_t i = 0; i < length; ++i) text += kBytes[random.below(sizeof kBytes)];
    std::string rules;
    for (int i = 0; i < 40; ++i) rules += "tnl"[random.below(3)];

    WholeTextReader plain(text);
    std::vector<std::string> want = readsOf(plain, rules);
    for (size_t buffer : {16, 19, 64, 65536}) {
      for (size_t piece : {1, 5, 65536}) {
        testing::PieceSource source(std::string(text), piece);
        FileValueReader in(source, buffer);
        Buffered reader{in};
        ASSERT_EQ(readsOf(reader, rules), want)
            << "text " << ::testing::PrintToString(text) << " rules " << rules << " buffer "
            << buffer << " piece " << piece;
      }
    }
  }
}

}  // namespace
}  // namespace travero
