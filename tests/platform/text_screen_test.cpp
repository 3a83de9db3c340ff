// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace travero {
namespace {

// Exercises an in-memory text screen of 25 rows by 80 columns through its cursor, its cells and
// the rows it hands to an observer. Printed text fills cells and moves the cursor; a row reaches
// the Recorder when scrolling pushes it off the top or when the screen is cleared. The Recorder
// puts a form feed into the same list for a clear, so a test can check the order of events as well
// as the text.
struct Recorder : TextScreen::Observer {
  void rowLeft(const std::string& row) override { rows.push_back(row); }
  void cleared() override { rows.push_back("\f"); }
  std::vector<std::string> rows;
};

TEST(TextScreen, WrapsAtColumnEightyAndAbsorbsTheLineEndAfterAFullRow) {
  TextScreen screen;
  screen.print(std::string(80, 'a'));
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 1);
  screen.newLine();  // the line end of a full row takes no second row
  screen.print("b");
  EXPECT_EQ(screen.rowText(2), "b");
  // After "b" row 2 has room for 79 more, so 6 of the 85 wrap to row 3 and leave the cursor at
  // column 7.
  screen.print(std::string(85, 'c'));
  EXPECT_EQ(screen.rowText(2), "b" + std::string(79, 'c'));
  EXPECT_EQ(screen.rowText(3), std::string(6, 'c'));
  EXPECT_EQ(screen.column(), 7);
}

TEST(TextScreen, ScrollsAtTheBottomAndReportsTheRowThatLeft) {
  TextScreen screen;
  Recorder recorder;
  screen.setObserver(&recorder);
  for (int i = 1; i <= 25; ++i) {
    screen.print("row" + std::to_string(i));
    // No line end after row 25: it would scroll, and the recorder must still be empty below.
    if (i < 25) screen.newLine();
  }
  EXPECT_TRUE(recorder.rows.empty());
  screen.markBell();
  screen.newLine();
  ASSERT_EQ(recorder.rows.size(), 1u);
  EXPECT_EQ(recorder.rows[0], "row1");
  EXPECT_EQ(screen.rowText(24), "row25");
  EXPECT_EQ(screen.rowText(25), "");
  EXPECT_EQ(screen.row(), 25);
  // The bell mark travelled with its row.
  for (int i = 0; i < 24; ++i) screen.newLine();
  EXPECT_EQ(recorder.rows.back(), "\arow25");
}

TEST(TextScreen, ClearReportsRowsDownToTheLastWrittenThenAFormFeed) {
  TextScreen screen;
  Recorder recorder;
  screen.setObserver(&recorder);
  screen.print("one   ");
  screen.newLine();
  screen.newLine();
  screen.print("three");
  screen.newLine();
  screen.newLine();
  screen.clear();
  // The blanks after "one" are dropped and the empty row between is kept, but the rows after
  // "three" were not written and are not reported.
  EXPECT_EQ(recorder.rows, (std::vector<std::string>{"one", "", "three", "\f"}));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
}

TEST(TextScreen, ZonesAreFourteenColumnsWide) {
  TextScreen screen;
  screen.print("ab");
  screen.zone();
  EXPECT_EQ(screen.column(), 15);
  screen.zone();
  EXPECT_EQ(screen.column(), 29);
  screen.locate(3, 42);
  screen.zone();
  EXPECT_EQ(screen.column(), 43);
  screen.locate(3, 75);
  // Zones start at 1, 15, 29 and so on; the next start after 75 would be 85, past column 80.
  screen.zone();  // no zone left on this line
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.column(), 1);
}

TEST(TextScreen, TabGoesToTheNextLineWhenTheCursorStandsBeyond) {
  TextScreen screen;
  screen.print("abc");
  screen.tab(10);
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 10);
  screen.tab(10);  // already there: stays
  EXPECT_EQ(screen.column(), 10);
  // These 16 characters move the cursor from 10 to 26, beyond the 20 asked for next.
  screen.print("a long name here");
  screen.tab(20);
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 20);
}

TEST(TextScreen, ShowsControlCharactersAndBadBytesHarmlessly) {
  TextScreen screen;
  screen.print("a\x1b[2Jb\x07\xff¿");
  EXPECT_EQ(screen.cell(1, 1), U'a');
  EXPECT_EQ(screen.cell(1, 2), U'\u241B');  // the escape's control picture
  EXPECT_EQ(screen.cell(1, 3), U'[');
  EXPECT_EQ(screen.cell(1, 7), U'\u2407');
  EXPECT_EQ(screen.cell(1, 8), U'\uFFFD');
  EXPECT_EQ(screen.cell(1, 9), U'¿');
  // The last character is two bytes in UTF-8 but takes one column, so nine cells are filled.
  EXPECT_EQ(screen.column(), 10);
}

}  // namespace
}  // namespace travero
