// SPDX-License-Identifier: GPL-2.0-or-later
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

#include "core/number_text.h"
#include "support/piece_source.h"
#include "support/plain_value_reader.h"
#include "survey_file/file_values.h"

namespace travero {
namespace {

using WholeTextReader = testing::PlainValueReader;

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

// A run read by plainLines() against the same run read by items(): where
// the lines are plain, the same texts and the same bits of every number,
// and the next value read after the run the same too; where they are not
// (a blank, comma, quote, CR, tab or other byte put in somewhere, a kind
// that is not the line's, the run's end past the window), nothing read, so
// that items() reads the run as if plainLines() had never been asked.
TEST(FileValueReader, PlainLinesReadWhatTheRulesReadOrNothing) {
  static constexpr char kOdd[] = {' ', ' ', ',', '"', '\r', '\t', '.',
                                  '-', '+', 'E', '7', 'x',  '%'};
  static constexpr char kKinds[] = {'t', 'n', 'l'};
  Random random{7};
  int plainRuns = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    std::string text;
    std::string lines;  // each line's kind
    for (int i = 0; i < 8; ++i) {
      const char kind = kKinds[random.below(3)];
      std::string line;
      if (kind == 'n') {
        // A survey's figure, any float or a zero, in number text.
        const unsigned form = random.below(3);
        const float value =
            form == 0 ? static_cast<float>(random.below(2000000)) / 64.0f - 15625.0f
                      : std::bit_cast<float>(random.below(0x7F800000) | (random.below(2) << 31));
        line = form == 2 ? " 0 " : numberText(value);
      } else {
        for (unsigned n = random.below(8); n > 0; --n)
          line += static_cast<char>('a' + random.below(26));
      }
      // One byte of another kind put in, or in place of one.
      const char odd = kOdd[random.below(sizeof kOdd)];
      if (random.below(4) == 0) {
        line.insert(random.below(line.size() + 1), 1, odd);
      } else if (!line.empty() && random.below(4) == 0) {
        line[random.below(line.size())] = odd;
      }
      text += line + (random.below(6) != 0 ? "\r\n" : "\n");
      lines += kind;
    }
    // Mostly the lines' own kinds, sometimes others.
    std::string rules = lines.substr(0, 5);
    if (random.below(4) == 0) rules[random.below(5)] = kKinds[random.below(3)];
    auto kindOf = [](char rule) {
      return rule == 't'   ? FileItem::Kind::kText
             : rule == 'n' ? FileItem::Kind::kNumber
                           : FileItem::Kind::kLine;
    };
    for (size_t buffer : {16, 40, 65536}) {
      SCOPED_TRACE("text " + ::testing::PrintToString(text) + " rules " + rules + " buffer " +
                   std::to_string(buffer));
      testing::PieceSource plainSource(text, 65536);
      testing::PieceSource rulesSource(text, 65536);
      FileValueReader plain(plainSource, buffer);
      FileValueReader byRules(rulesSource, buffer);
      std::string first;  // a line read first, so that the window holds what it may
      plain.wholeLine(first);
      byRules.wholeLine(first);
      std::string_view views[5];
      std::string texts[5];
      float numbers[5] = {};
      float ruled[5] = {};
      FileItem plainRun[5];
      FileItem rulesRun[5];
      for (size_t i = 0; i < 5; ++i) {
        const FileItem::Kind kind = kindOf(rules[i]);
        const bool isNumber = kind == FileItem::Kind::kNumber;
        plainRun[i] = {kind, nullptr, isNumber ? &numbers[i] : nullptr,
                       isNumber ? nullptr : &views[i]};
        rulesRun[i] = {kind, isNumber ? nullptr : &texts[i], isNumber ? &ruled[i] : nullptr};
      }
      bool onlyEmptyLines = false;
      ASSERT_TRUE(byRules.items(rulesRun, 5, onlyEmptyLines));
      if (plain.plainLines(plainRun, 5)) {
        ++plainRuns;
        for (size_t i = 0; i < 5; ++i) {
          if (rules[i] == 'n') {
            EXPECT_EQ(std::bit_cast<uint32_t>(numbers[i]), std::bit_cast<uint32_t>(ruled[i])) << i;
          } else {
            EXPECT_EQ(views[i], texts[i]) << i;
          }
        }
        EXPECT_EQ(plain.stoodOnEmptyLine(), byRules.stoodOnEmptyLine());
      } else {
        std::string again[5];
        float againNumbers[5] = {};
        for (size_t i = 0; i < 5; ++i) {
          plainRun[i] = {kindOf(rules[i]), &again[i], &againNumbers[i]};
        }
        ASSERT_TRUE(plain.items(plainRun, 5, onlyEmptyLines));
        for (size_t i = 0; i < 5; ++i) {
          EXPECT_EQ(again[i], texts[i]) << i;
          EXPECT_EQ(std::bit_cast<uint32_t>(againNumbers[i]), std::bit_cast<uint32_t>(ruled[i]))
              << i;
        }
      }
      std::string next;
      std::string nextByRules;
      plain.wholeLine(next);
      byRules.wholeLine(nextByRules);
      EXPECT_EQ(next, nextByRules);
    }
  }
  EXPECT_GT(plainRuns, 500);  // many runs are plain: the comparison above is not idle
}

}  // namespace
}  // namespace travero
