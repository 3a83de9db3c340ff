// The value reader, which reads a file a buffer at a time, against a plain
// reading of the whole text by the same rules, on random texts made of the
// bytes the rules care about.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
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
      // The value and its bits: -0 is not 0, nor a float 0.1 another.
      text = std::to_string(number) + " " + std::to_string(std::bit_cast<uint32_t>(number));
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

// Numbers where the reader's reading of a word at a time meets its edges,
// each file read through every buffer size from 16 to 48 (so that each
// number falls at every place of the window: against its end, the guard
// and the bytes past it, which hold what earlier reads left there) and in
// pieces of one byte, three and all at once.
TEST(FileValueReader, ReadsNumbersAlikeAtEveryPlaceOfTheWindow) {
  const char* const files[] = {
      // As the file writes them, and the same with LF line ends.
      " 100.1235 \r\n 0 \r\n-8.123457 \r\n 17.65432 \r\n 1009.045 \r\n .0000001 \r\n",
      " 100.1235 \n 0 \n-8.123457 \n 17.65432 \n-.0000001 \n1.5\n-7\n.25\n3.\r\n",
      // A point at either end, signs, -0.
      "1.\r\n.5\r\n-.5 \r\n+7 \r\n-0 \r\n+.25\r\n-3.\r\n",
      // A sign or a point alone, no number at all.
      "- \r\n+\r\n.\r\n-.\r\n \r\n\r\nx\r\n",
      // Eight digits, then more.
      "12345678 \r\n-99999999 \r\n123456789 \r\n1234.5678 \r\n0.0000001 \r\n",
      "1234567890123456789012 \r\n3.14159265358979323846264338327950288 \r\n",
      // A point then an exponent, and the other exponents.
      "1.E5 \r\n1.5e-3 \r\n2D3 \r\n1E \r\n1.5E+ \r\n-7.5d+02 \r\n1E400 \r\n",
      // Blanks before and after, blanks only (first in the file: no scan
      // may run back before the window's start).
      "      \r\n   1.5\r\n2.5    \r\n  3.5  \n      \r\n",
      // Tabs are part of a value, a CR that ends no line is too.
      "1.5\t\r\n\t2.5 \r\n3\t4 \r\n1.5\r \n2.5 \r\r\n3.5\r\r\n",
      // Commas, and values that share a line.
      "1.5,2.5 , 3.5,\r\n4 5,6\r\n,,\r\n7 , \r\n",
      // Junk after the digits.
      "1.2.3 \r\n12abc \r\n0x10 \r\n--1 \r\n1-2 \r\n",
      // A file that ends inside a number's line, or right after its digits.
      " 1.5 \r\n 2.5 \r",
      " 1.5 \r\n-2.5 ",
      "99999999",
      "-0.125",
  };
  const std::string rules(20, 'n');
  for (const char* file : files) {
    WholeTextReader plain(file);
    const std::vector<std::string> want = readsOf(plain, rules);
    for (size_t buffer = 16; buffer <= 48; ++buffer) {
      for (size_t piece : {1, 3, 65536}) {
        testing::PieceSource source(file, piece);
        FileValueReader in(source, buffer);
        Buffered reader{in};
        ASSERT_EQ(readsOf(reader, rules), want)
            << "file " << ::testing::PrintToString(std::string(file)) << " buffer " << buffer
            << " piece " << piece;
      }
    }
  }
}

}  // namespace
}  // namespace travero
