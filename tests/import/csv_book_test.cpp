// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/csv_book.h"

#include <gtest/gtest.h>

namespace travero {
namespace {

using Fields = std::vector<std::string>;

// A field in quotes may hold the delimiter, doubled quotes or a line break, while a quote inside
// an unquoted field (12'6") stays text. The byte order mark is not part of the first heading.
TEST(CsvBook, ReadsFieldsAsRfc4180WritesThem) {
  const CsvBook book = readCsv(
      "\xEF\xBB\xBFto;remark\r\n"
      "1;\"a; b\"\r\n"
      "2;\"say \"\"hi\"\"\"\n"
      "3;\"two\r\nlines\"\n"
      "4;12'6\"\n"
      ";\n"
      "5;\n");
  EXPECT_EQ(book.delimiter, ';');
  ASSERT_EQ(book.rows.size(), 7u);
  const std::vector<std::pair<int, Fields>> expected = {
      {1, {"to", "remark"}},    {2, {"1", "a; b"}},
      {3, {"2", "say \"hi\""}}, {4, {"3", "two\r\nlines"}},
      {6, {"4", "12'6\""}},     {7, {"", ""}},
      {8, {"5", ""}},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(book.rows[i].line, expected[i].first) << i;
    EXPECT_EQ(book.rows[i].fields, expected[i].second) << i;
    EXPECT_EQ(book.rows[i].fault, "") << i;
  }
  EXPECT_TRUE(blankRow(book.rows[5]));
  EXPECT_FALSE(blankRow(book.rows[6]));
}

TEST(CsvBook, TheHeaderRowsDelimiterHoldsAndFaultsAreKeptWithTheirRow) {
  // A semicolon in a remark of a comma book is text; a comma in a quoted
  // heading does not decide.
  EXPECT_EQ(delimiterOf("\"a,b\";c\n1,2"), ';');
  EXPECT_EQ(delimiterOf("to,remark\n1;2"), ',');
  // A header row of one column gives no delimiter, and the comma on the next line is not
  // consulted.
  EXPECT_EQ(delimiterOf("to\n1,2"), 0);
  const CsvBook book = readCsv("to,remark\n1,\"x\"y\n2,\"open\n3,z\n");
  ASSERT_EQ(book.rows.size(), 3u);
  EXPECT_EQ(book.rows[1].fault, "text after the closing quote of a field");
  EXPECT_EQ(book.rows[2].line, 3);
  EXPECT_EQ(book.rows[2].fault, "a field in quotes that never ends");
  EXPECT_EQ(readCsv("").rows.size(), 0u);
}

}  // namespace
}  // namespace travero
