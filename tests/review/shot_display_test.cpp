// SPDX-License-Identifier: GPL-2.0-or-later
#include "review/shot_display.h"

#include <gtest/gtest.h>

#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace travero {
namespace {

using testing::shot;

ProgramState twoShots() {
  ProgramState state = testing::freshState();
  state.stations.append(shot("A", "A", 0, 0, " c0 t0", "start"));
  // The typed text is stored beside the numbers and shown as it was entered. Its 45/30 means 45
  // degrees 30 minutes, hence the reading of 45.5.
  state.stations.append(shot("B", "A", 45.5f, 50, " c45/30 t50 cc46", "edited"));
  return state;
}

TEST(ShotDisplay, OnTheScreenTheHeaderAnEmptyLineAndARowPerKeystroke) {
  // Four Enters answer the questions, x and y follow the two rows, and the last Enter is read
  // after the closing line. An Enter shows the default letter and then an empty line; a typed
  // letter shows no empty line.
  testing::TestPlatform tp("\n\n\n\nxy\n");
  ProgramState state = twoShots();
  // The result is true after a listing on the screen and after suppressed output, and false once
  // the printer was chosen, even if it faults.
  EXPECT_TRUE(displayShots(state, tp.platform));
  EXPECT_EQ(tp.transcript(),
            "Suppress output? N\n\n"
            "Suppress remarks? Y\n\n"
            "Display original input? N\n\n"
            "To printer? N\n\n"
            "TO       FROM      COMPASS   TAPE\n"
            "\n"
            "A        A          0         0\n"
            "B        A          45.5      50\n"
            "That's all.\n");
  EXPECT_TRUE(tp.keyboard.exhausted());
}

TEST(ShotDisplay, WaitsForAKeyAfterEveryRow) {
  testing::TestPlatform tp("nnnnx");  // one key for two rows
  ProgramState state = twoShots();
  EXPECT_THROW(displayShots(state, tp.platform), testing::KeysRanOut);
  // The only spare key goes to the first row, so the wait after the second throws before the
  // closing line is written.
  EXPECT_EQ(tp.transcript().find("That's all."), std::string::npos);
}

TEST(ShotDisplay, RemarksAndTypedTextAboveEachRow) {
  testing::TestPlatform tp("nnyn  \n");
  ProgramState state = twoShots();
  EXPECT_TRUE(displayShots(state, tp.platform));
  EXPECT_EQ(tp.transcript(),
            "Suppress output? N\n"
            "Suppress remarks? N\n"
            "Display original input? Y\n"
            "To printer? N\n"
            "TO       FROM      COMPASS   TAPE\n"
            "\n"
            " c0 t0\n"
            "A        A          0         0        start\n"
            " c45/30 t50 cc46\n"
            "B        A          45.5      50       edited\n"
            "That's all.\n");
}

TEST(ShotDisplay, SuppressedOutputAsksNothingMore) {
  testing::TestPlatform tp("y");
  ProgramState state = twoShots();
  EXPECT_TRUE(displayShots(state, tp.platform));
  // A yes here skips the other three questions, and no row is shown.
  EXPECT_EQ(tp.transcript(), "Suppress output? Y\n");
}

TEST(ShotDisplay, LongNamesPushTheNextColumnToTheNextLine) {
  ProgramState state = testing::freshState();
  // The FROM column starts at 10 and COMPASS at 20. Nine characters end right at 10, so the names
  // touch; ten more end right at 20, and the numbers still fit on the line.
  state.stations.append(shot("ninechars", "tencharsAB", 1, 2, "", ""));
  // Ten characters pass column 10 and push FROM to the next line, where eleven characters starting
  // at 10 reach 21 and push the numbers down once more.
  state.stations.append(shot("tencharsAB", "elevenchars", 3, 4, "", ""));
  testing::TestPlatform tp("nnnn  \n");
  displayShots(state, tp.platform);
  EXPECT_EQ(tp.transcript(),
            "Suppress output? N\n"
            "Suppress remarks? N\n"
            "Display original input? N\n"
            "To printer? N\n"
            "TO       FROM      COMPASS   TAPE\n"
            "\n"
            "ninecharstencharsAB 1         2\n"
            "tencharsAB\n"
            "         elevenchars\n"
            "                    3         4\n"
            "That's all.\n");
}

TEST(ShotDisplay, OnThePrinterInOnePassAndTheCommandEnds) {
  ProgramState state = twoShots();
  // Here 123/15 becomes 123.25, and a tape of 1e8 is printed in exponent form, which still leaves
  // the remark in its column.
  state.stations.append(shot("tencharsAB", "elevenchars", 123.25f, 1e8f, " c123/15 t1E8", "far"));
  // Four answers and no more: on paper the rows do not wait for keys, or this script would run
  // out.
  testing::TestPlatform tp("nnyy");
  EXPECT_FALSE(displayShots(state, tp.platform));
  EXPECT_EQ(tp.printer.printed,
            "TO       FROM      COMPASS   TAPE\r\n"
            "\r\n"
            " c0 t0\r\n"
            "A        A          0         0        start\r\n"
            " c45/30 t50 cc46\r\n"
            "B        A          45.5      50       edited\r\n"
            " c123/15 t1E8\r\n"
            "tencharsAB\r\n"
            "         elevenchars\r\n"
            "                    123.25    1E+08    far\r\n");
  // The closing line of the screen listing appears neither here nor on the paper.
  EXPECT_EQ(tp.transcript(),
            "Suppress output? N\n"
            "Suppress remarks? N\n"
            "Display original input? Y\n"
            "To printer? Y\n");
}

TEST(ShotDisplay, AnEmptyTable) {
  ProgramState state = testing::freshState();
  // Four answers and one key after the closing line; without rows nothing else is awaited.
  testing::TestPlatform screen("\n\n\n\n\n");
  EXPECT_TRUE(displayShots(state, screen.platform));
  EXPECT_EQ(screen.transcript(),
            "Suppress output? N\n\nSuppress remarks? Y\n\nDisplay original input? N\n\n"
            "To printer? N\n\n"
            "TO       FROM      COMPASS   TAPE\n"
            "\n"
            "That's all.\n");
  testing::TestPlatform paper("\n\n\ny");
  EXPECT_FALSE(displayShots(state, paper.platform));
  // The heading and the empty line below it are printed before any row, so they appear for an
  // empty table too.
  EXPECT_EQ(paper.printer.printed, "TO       FROM      COMPASS   TAPE\r\n\r\n");
}

TEST(ShotDisplay, APrinterFaultIsReportedAndTheCommandEnds) {
  ProgramState state = twoShots();
  testing::TestPlatform tp("n\nny");
  tp.printer.fault = true;
  // The fault is reported on the console and does not escape as an exception; the result is the
  // same as after a successful printout.
  EXPECT_FALSE(displayShots(state, tp.platform));
  EXPECT_EQ(tp.transcript(),
            "Suppress output? N\nSuppress remarks? Y\n\nDisplay original input? N\nTo printer? Y\n"
            "\aDevice fault 25: the printer is not ready.\n");
}

}  // namespace
}  // namespace travero
