// SPDX-License-Identifier: GPL-2.0-or-later
#include "review/coordinate_listing.h"

#include <gtest/gtest.h>

#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace travero {
namespace {

using testing::station;

ProgramState threeStations() {
  ProgramState state = testing::freshState();
  state.stations.append(station("prefix1", 1000, 500, "nail in oak"));
  state.stations.append(station("prefix2", 1043.301f, 525, "cairn"));
  // Halves round upwards, so -2.5 is listed as -2 and 2.5 as 3. This row has no remark, which on
  // paper still leaves the blanks up to the remark column.
  state.stations.append(station("prefix3", -2.5f, 2.5f));
  return state;
}

TEST(CoordinateListing, OnTheScreenARowPerKeystrokeWithoutRemarks) {
  // Enter at both questions, then one key after each of the three rows.
  testing::TestPlatform tp("\n\nabc\n");
  ProgramState state = threeStations();
  listCoordinates(state, tp.platform);
  EXPECT_EQ(tp.transcript(),
            "Suppress remarks? Y\n"
            "\n"
            "Sent to printer? N\n"
            "\n"
            "TO                 NORTH     EAST\n"
            "prefix1             1000      500\n"
            "prefix2             1043      525\n"
            "prefix3            -2         3\n"
            "All done\n");
  // Two answers and three row keys leave one Enter in the script, so the listing must read one
  // more key before it returns.
  EXPECT_TRUE(tp.keyboard.exhausted());
  EXPECT_TRUE(tp.printer.printed.empty());
}

TEST(CoordinateListing, WaitsForAKeyAfterEveryRow) {
  testing::TestPlatform tp("nn  ");  // two of the three keys the rows need
  ProgramState state = threeStations();
  EXPECT_THROW(listCoordinates(state, tp.platform), testing::KeysRanOut);
  // The exception comes from the wait after the third row, ahead of the closing line.
  EXPECT_EQ(tp.transcript().find("All done"), std::string::npos);
}

TEST(CoordinateListing, RemarksAtColumnFortyAndLongNamesOnTheNextLine) {
  ProgramState state = testing::freshState();
  // The north column starts at 20 with a place for the sign. A name of 19 characters leaves the
  // cursor exactly there, while one of 20 leaves it at 21 and sends the numbers to the next line.
  state.stations.append(station("nineteen-characters", 1, 2, "fits"));
  state.stations.append(station("twenty-characters-xx", 3, 4, "pushed"));
  // In exponent form this number runs past column 30, where the east column starts, so the east
  // value moves to the next line.
  state.stations.append(station("far", 12345678, 9, "big north"));
  testing::TestPlatform tp("nn...\n");
  listCoordinates(state, tp.platform);
  EXPECT_EQ(tp.transcript(),
            "Suppress remarks? N\n"
            "Sent to printer? N\n"
            "TO                 NORTH     EAST\n"
            "nineteen-characters 1         2        fits\n"
            "twenty-characters-xx\n"
            "                    3         4        pushed\n"
            "far                 1.234568E+07\n"
            "                              9        big north\n"
            "All done\n");
}

TEST(CoordinateListing, OnThePrinterInOnePassByteForByte) {
  ProgramState state = threeStations();
  // Both 0.4 and -0.4 come out as 0, the second without a minus sign, and the name of 20
  // characters breaks the line on paper as it does on the screen.
  state.stations.append(station("a-name-of-twenty-one", 0.4f, -0.4f, "long"));
  testing::TestPlatform tp("ny");  // no key is awaited between rows
  listCoordinates(state, tp.platform);
  EXPECT_EQ(tp.printer.printed,
            "TO                 NORTH     EAST\r\n"
            "prefix1             1000      500      nail in oak\r\n"
            "prefix2             1043      525      cairn\r\n"
            "prefix3            -2         3        \r\n"
            "a-name-of-twenty-one\r\n"
            "                    0         0        long\r\n");
  // The closing "All done" belongs to the screen listing; here the screen shows the two questions
  // and nothing else.
  EXPECT_EQ(tp.transcript(),
            "Suppress remarks? N\n"
            "Sent to printer? Y\n");
}

TEST(CoordinateListing, AnEmptyTable) {
  testing::TestPlatform screen("\n\n\n");
  ProgramState state = testing::freshState();
  listCoordinates(state, screen.platform);
  EXPECT_EQ(screen.transcript(),
            "Suppress remarks? Y\n\nSent to printer? N\n\n"
            "TO                 NORTH     EAST\n"
            "All done\n");

  testing::TestPlatform paper("\ny");
  listCoordinates(state, paper.platform);
  // With no rows the heading is still printed.
  EXPECT_EQ(paper.printer.printed, "TO                 NORTH     EAST\r\n");
}

TEST(CoordinateListing, APrinterFaultIsReportedInOneLine) {
  ProgramState state = threeStations();
  testing::TestPlatform tp("\ny");
  tp.printer.fault = true;
  listCoordinates(state, tp.platform);
  EXPECT_EQ(tp.transcript(),
            "Suppress remarks? Y\n\nSent to printer? Y\n"
            "\aDevice fault 25: the printer is not ready.\n");
  // The fault ends the listing after one message, and the table keeps its three stations.
  EXPECT_EQ(state.stationCount(), 3);
}

}  // namespace
}  // namespace travero
