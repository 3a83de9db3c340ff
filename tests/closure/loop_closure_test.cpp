// SPDX-License-Identifier: GPL-2.0-or-later
#include "closure/loop_closure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/test_platform.h"

namespace travero {
namespace {

// One row as the tests need it: coordinates, tape and deltas.
struct Row {
  const char* name;
  float north;
  float east;
  // Length of the shot that arrives at this row. The run the command reports is the sum of these,
  // so the first row carries 0.
  float tape;
  // The shot's own north and east parts, given apart from the coordinates because closing a loop
  // moves north and east but leaves the deltas as they were read.
  float deltaNorth;
  float deltaEast;
};

// Appends the rows in order to a fresh state, so station i of the list is row(i) in the checks
// below. Fields that Row does not have keep the defaults of StationRecord.
ProgramState stateWith(const std::vector<Row>& rows) {
  ProgramState state = testing::freshState();
  for (const Row& r : rows) {
    StationRecord record;
    record.name = r.name;
    record.north = r.north;
    record.east = r.east;
    record.tape = r.tape;
    record.deltaNorth = r.deltaNorth;
    record.deltaEast = r.deltaEast;
    state.stations.append(record);
  }
  return state;
}

// Splits at each line feed and keeps the empty lines, because the tests compare those too:
// "a\n\nb" gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // A last line without its line feed still counts, while a text that ends in one adds no empty
  // line: "a\n" gives just "a".
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Runs the command on `keys`; fails the test if it wants more keys.
std::vector<std::string> runClosure(ProgramState& state, const std::string& keys) {
  // The platform hands out `keys` one by one in place of a keyboard and records what is shown, so
  // a key string must answer the questions in the order the command asks them.
  testing::TestPlatform tp(keys);
  try {
    closeLoop(state, tp.platform);
  } catch (const testing::KeysRanOut&) {
    // Recorded without leaving the function, so the transcript up to the unanswered question still
    // reaches the caller's own checks.
    ADD_FAILURE() << "the command asked for more keys than " << keys;
  }
  return linesOf(tp.transcript());
}

// Compares whole lines, blanks included: a number printed as " 5 " has to be expected with both of
// its blanks.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

// The last row written, past the empty rows an Enter answer leaves.
std::string lastWritten(const std::vector<std::string>& lines) {
  for (auto l = lines.rbegin(); l != lines.rend(); ++l) {
    if (!l->empty()) return *l;
  }
  // Reached when nothing but empty lines was written, or nothing at all.
  return {};
}

// Text for failure messages; the bars make blanks at either end of a line visible.
std::string linesText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += "|" + l + "|\n";
  return text;
}

// A closed square of 660-foot sides, 10 acres, walked clockwise from 0/0.
std::vector<Row> squareClockwise() {
  // Station 5 lies on station 1, so closing 1 with 5 has no error, and the four tapes give the run
  // of 4 x 660 = 2640 feet that the tests expect.
  return {{"1", 0, 0, 0, 0, 0},
          {"2", 0, 660, 660, 0, 660},
          {"3", 660, 660, 660, 660, 0},
          {"4", 660, 0, 660, 0, -660},
          {"5", 0, 0, 660, -660, 0}};
}

// The same square walked the other way round, north first instead of east first, so a signed area
// sum changes its sign while the acreage must not.
std::vector<Row> squareAnticlockwise() {
  return {{"1", 0, 0, 0, 0, 0},
          {"2", 660, 0, 660, 660, 0},
          {"3", 660, 660, 660, 0, 660},
          {"4", 0, 660, 660, -660, 0},
          {"5", 0, 0, 660, 0, -660}};
}

// Two rows B - A = (dN, dE): the station, then the second name for it.
TEST(LoopClosure, GivesTheDistanceAndAzimuthOfTheSecondPositionSeenFromTheFirst) {
  struct Case {
    float dN, dE;
    const char* distance;
    const char* direction;
  };
  // The quadrants come from both signs: for 3, 4 the angle is 53.13 degrees, for 3, -4 it is 360 -
  // 53.13 = 306.87, shown as 307, and for -3, -4 it is 180 + 53.13, shown as 233. An error of -0.4
  // feet rounds to a distance of 0 but keeps its direction of 180; only 0, 0 has none and shows 0.
  const Case cases[] = {
      {3, 4, " 5 ", " 53 "},   {0, 5, " 5 ", " 90 "},      {0, -5, " 5 ", " 270 "},
      {-5, 0, " 5 ", " 180 "}, {3, -4, " 5 ", " 307 "},    {-3, -4, " 5 ", " 233 "},
      {0, 0, " 0 ", " 0 "},    {-0.4f, 0, " 0 ", " 180 "},
  };
  for (const Case& c : cases) {
    // The first station stands away from 0/0, so a result worked from the second position alone
    // instead of the difference would show up.
    ProgramState state =
        stateWith({{"1", 100, 200, 0, 0, 0}, {"9", 100 + c.dN, 200 + c.dE, 50, c.dN, c.dE}});
    // Each name ends with Enter; the N then answers the question whether all the stations are on
    // the loop.
    std::vector<std::string> lines = runClosure(state, "1\n9\nN");
    EXPECT_TRUE(hasLine(lines, std::string("The closure error betwixt 1 and 9 is ") + c.distance +
                                   "In the direction " + c.direction + " to 9 from 1"))
        << c.dN << " " << c.dE << "\n"
        << linesText(lines);
    EXPECT_EQ(lastWritten(lines), "Do all the stations lay upon the loop? N");  // N ends at once
  }
}

// Whole feet are rounded on the exact value: a run of 8388609 feet (above
// 2^23, where adding the half in single precision rounds to even) stays so.
TEST(LoopClosure, RoundsTheRunToWholeFeetOnTheExactValue) {
  // Adding 0.5 in single precision would turn 8388609 into 8388610 and 9999999 into 10000000,
  // since floats above 2^23 have no halves and the tie goes to the even neighbour. 8388607.5 is a
  // true half and goes up.
  for (const auto& [tape, shown] : {std::pair<float, const char*>{8388609, " 8388609"},
                                    {8388607.5f, " 8388608"},
                                    {9999999, " 9999999"}}) {
    ProgramState state = stateWith({{"1", 100, 200, 0, 0, 0}, {"9", 103, 204, tape, 3, 4}});
    // Enter accepts the default Y of the loop question, which brings the percentage line; N then
    // refuses the distribution.
    std::vector<std::string> lines = runClosure(state, "1\n9\n\nN");
    EXPECT_TRUE(hasLine(lines, std::string("That's   0.0% of a run of ") + shown))
        << linesText(lines);
  }
}

// A north error of -1e-8 or less in size cancels or outweighs the 1e-8 bias
// of the divisor: the direction must stay a number in the right quadrant.
TEST(LoopClosure, DirectionKeepsItsQuadrantWhenTheNorthErrorIsSmallerThanTheBias) {
  struct Case {
    float dN, dE;
    const char* direction;
  };
  // With the bias added, -1e-8 would leave a divisor of about 0, and -4e-9 would leave about 6e-9,
  // which is positive although the error points south. So -4e-9, 0 has to show 180, where the sign
  // of the biased sum would give 0.
  const Case cases[] = {
      {-1e-8f, 5, " 90 "},  {-4e-9f, 5, " 90 "}, {-4e-9f, -5, " 270 "},
      {-4e-9f, 0, " 180 "}, {4e-9f, 5, " 90 "},  {4e-9f, -5, " 270 "},
  };
  for (const Case& c : cases) {
    // Station 1 is at 0/0 here because next to a coordinate such as 100 a float would lose an
    // offset of 4e-9 altogether.
    ProgramState state = stateWith({{"1", 0, 0, 0, 0, 0}, {"9", c.dN, c.dE, 50, c.dN, c.dE}});
    std::vector<std::string> lines = runClosure(state, "1\n9\nN");
    const std::string distance = c.dE == 0 ? " 0 " : " 5 ";
    EXPECT_TRUE(hasLine(lines, "The closure error betwixt 1 and 9 is " + distance +
                                   "In the direction " + c.direction + " to 9 from 1"))
        << c.dN << " " << c.dE << "\n"
        << linesText(lines);
  }
}

TEST(LoopClosure, ShowsTheNamesWithThePrefixPutForABackQuote) {
  // The stored names are the full ones, so the lookup succeeds only if the back quote is replaced
  // by the prefix before the search: `1 becomes p1.
  ProgramState state = stateWith({{"p1", 0, 0, 0, 0, 0}, {"p9", 3, 4, 50, 3, 4}});
  state.stationPrefix = "p";
  std::vector<std::string> lines = runClosure(state, "`1\n`9\nN");
  EXPECT_TRUE(hasLine(
      lines, "The closure error betwixt p1 and p9 is  5 In the direction  53  to p9 from p1"))
      << linesText(lines);
}

TEST(LoopClosure, EndsWhenAStationIsNotFound) {
  ProgramState state = stateWith(squareClockwise());
  // No keys follow the second name, so a command that went on to its next question would run out
  // of keys and fail the test.
  std::vector<std::string> lines = runClosure(state, "1\nX9\n");
  EXPECT_EQ(lastWritten(lines), "\aI can't find X9");
  // The state is used a second time; an empty first name ends the command with its own prompt as
  // the last line, without a bell or a message.
  lines = runClosure(state, "\n");  // no station given: silently
  EXPECT_EQ(lastWritten(lines), "First closure station ->?");
}

TEST(LoopClosure, TheSameStationTwiceClosesExactlyAndMovesNothing) {
  ProgramState state = stateWith(squareClockwise());
  // After the names, the two Enters accept the loop question and the distribution, and N declines
  // the acreage.
  std::vector<std::string> lines = runClosure(state, "3\n3\n\n\nN");
  EXPECT_TRUE(
      hasLine(lines, "The closure error betwixt 3 and 3 is  0 In the direction  0  to 3 from 3"))
      << linesText(lines);
  // The run is the sum of all four tapes, 2640, even though both names mean the same row.
  EXPECT_TRUE(hasLine(lines, "That's   0.0% of a run of  2640")) << linesText(lines);
  // Straight on to the acreage, past the distribution.
  EXPECT_EQ(lastWritten(lines),
            "I can calculate the acreage in this loop. Your wish is my command. N");
  // Compared for exact equality with a fresh copy of the square: with an error of 0 not even a
  // rounding difference may appear in the coordinates.
  const std::vector<Row> square = squareClockwise();
  for (int i = 0; i < state.stationCount(); ++i) {
    EXPECT_EQ(state.stations.row(i).north, square[static_cast<size_t>(i)].north) << i;
    EXPECT_EQ(state.stations.row(i).east, square[static_cast<size_t>(i)].east) << i;
  }
}

// A -> P -> B with B missing A by `miss` feet east over a run of 100 feet.
ProgramState missedBy(float miss) {
  // The tapes add up to 100, so `miss` is at once the error in feet and its percentage. The shots
  // go 50 north and 50 south, which gives an east error something to be spread over.
  return stateWith({{"A", 0, 0, 0, 0, 0}, {"P", 50, 0, 50, 50, 0}, {"B", 0, miss, 50, -50, miss}});
}

TEST(LoopClosure, AsksForConfirmationAboveFivePerCentWithThePercentageRoundedHalfToEven) {
  struct Case {
    float miss;
    const char* percentage;
    const char* asked;  // nullptr: no question
  };
  // Exactly 5 is not above the limit and brings no question. The question shows whole per cents
  // with halves to even, so 6.5 is asked as 6 and 7.5 as 8, while the line before it keeps one
  // decimal.
  const Case cases[] = {
      {5, "  5.0", nullptr},
      {5.4f, "  5.4", " 5 "},
      {6.5f, "  6.5", " 6 "},
      {7.5f, "  7.5", " 8 "},
  };
  for (const Case& c : cases) {
    ProgramState state = missedBy(c.miss);
    // The first two Enters after the names accept the loop question and the distribution. The last
    // key meets the confirmation when there is one, where Enter keeps the default N, and otherwise
    // the acreage question.
    std::string keys = c.asked ? "A\nB\n\n\n\n" : "A\nB\n\n\nN";
    std::vector<std::string> lines = runClosure(state, keys);
    EXPECT_TRUE(hasLine(lines, std::string("That's ") + c.percentage + "% of a run of  100"))
        << linesText(lines);
    if (c.asked) {
      // Enter is not "Y": the command ends with nothing moved.
      EXPECT_EQ(lastWritten(lines),
                std::string("You don't really expect me to close a loop with ") + c.asked +
                    "% closure error, do you? N")
          << linesText(lines);
      // Row 2 is B and row 1 is P: both must stand where missedBy() put them.
      EXPECT_EQ(state.stations.row(2).east, c.miss);
      EXPECT_EQ(state.stations.row(1).east, 0);
    } else {
      EXPECT_EQ(lastWritten(lines),
                "I can calculate the acreage in this loop. Your wish is my command. N");
      EXPECT_EQ(state.stations.row(2).east, 0);  // distributed without a question
    }
  }
}

TEST(LoopClosure, ConfirmedAboveFivePerCentSpreadsTheErrorAcrossTheShots) {
  ProgramState state = missedBy(6.5f);
  // The lower-case y confirms the closure in spite of 6.5 per cent; the N after it declines the
  // acreage.
  std::vector<std::string> lines = runClosure(state, "A\nB\n\n\nyN");
  EXPECT_EQ(lastWritten(lines),
            "I can calculate the acreage in this loop. Your wish is my command. N");
  // The east error is spread in proportion to the north extent of the shots.
  EXPECT_EQ(state.stations.row(0).east, 0);
  // Each shot covers 50 of the 100 feet of north extent and takes half of the error, -3.25. The
  // corrections add up along the loop: P moves by -3.25 and B by -6.5, which brings it onto A.
  EXPECT_EQ(state.stations.row(1).east, -3.25f);
  EXPECT_EQ(state.stations.row(2).east, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(state.stations.row(i).north, i == 1 ? 50 : 0) << i;
    EXPECT_EQ(state.stations.row(i).deltaEast, i == 2 ? 6.5f : 0) << i;  // readings kept
  }
}

TEST(LoopClosure, RefusingAQuestionEndsTheCommandWithNothingMoved) {
  // The first string refuses at the loop question, the second accepts that one and refuses the
  // distribution. The error of 2 per cent is too small to bring the confirmation in between.
  const char* keysByStep[] = {"A\nB\nn", "A\nB\n\nn"};
  for (const char* keys : keysByStep) {
    ProgramState state = missedBy(2);
    std::vector<std::string> lines = runClosure(state, keys);
    // The typed letter replaces the default at the end of the question, so a refused question ends
    // in N.
    EXPECT_EQ(lastWritten(lines).back(), 'N') << keys;
    EXPECT_EQ(state.stations.row(2).east, 2) << keys;
  }
}

TEST(LoopClosure, A660FootSquareEnclosesTenAcresWalkedEitherWay) {
  for (const std::vector<Row>& rows : {squareClockwise(), squareAnticlockwise()}) {
    ProgramState state = stateWith(rows);
    // Three Enters accept the loop question, the distribution and the acreage; y vouches for the
    // loop, and the space answers the final pause.
    std::vector<std::string> lines = runClosure(state, "1\n5\n\n\n\ny ");
    const std::vector<std::string> tail(lines.end() - 6, lines.end());
    // The area is 660 x 660 = 435600 square feet, and at 43560 to the acre that is 10. An Enter
    // leaves an empty line behind its question, a typed y does not, so only the first answer is
    // followed by one.
    const std::vector<std::string> expected = {
        "I can calculate the acreage in this loop. Your wish is my command. Y",
        "",
        "Are you sure that this data forms a loop, that each station references the",
        "previous station, and that all the stations are on the loop? Y",
        "The area enclosed by this loop is   10.00 acres.",
        "Stroke my key. ¿"};
    EXPECT_EQ(tail, expected) << linesText(lines);
  }
}

TEST(LoopClosure, OnlyAYesToTheLoopQuestionKeepsTheDoubtUnsaid) {
  ProgramState state = stateWith(squareAnticlockwise());
  // One Enter more than in the test above takes the place of the y: the question about the data
  // has N as its default, and the area is then still given, but with the doubt after it.
  std::vector<std::string> lines = runClosure(state, "1\n5\n\n\n\n\n ");
  const std::vector<std::string> expected = {
      "Close a survey loop to check for blunder.",
      "First closure station ->? 1",
      "Second name for the same closure station ->? 5",
      "",
      "The closure error betwixt 1 and 5 is  0 In the direction  0  to 5 from 1",
      "Do all the stations lay upon the loop? Y",
      "",
      "That's   0.0% of a run of  2640",
      "",
      "Should I close this loop assuming that all of the error is in the compass? Y",
      "",
      "I can calculate the acreage in this loop. Your wish is my command. Y",
      "",
      "Are you sure that this data forms a loop, that each station references the",
      "previous station, and that all the stations are on the loop? N",
      "",
      "The area enclosed by this loop is   10.00 acres.",
      "But I'm not sure either.",
      "Stroke my key. ¿"};
  EXPECT_EQ(lines, expected) << linesText(lines);
}

TEST(LoopClosure, MarksAnAreaAndAPercentageTooLargeForTheirFields) {
  // A square of 30000-foot sides: 900 million square feet, 20661.157 acres.
  const float side = 30000;
  // Written out, 20661.16 takes 8 characters where the field has 7, so the percent sign stands in
  // front and no digit is dropped.
  ProgramState big = stateWith({{"1", 0, 0, 0, 0, 0},
                                {"2", 0, side, side, 0, side},
                                {"3", side, side, side, side, 0},
                                {"4", side, 0, side, 0, -side},
                                {"5", 0, 0, side, -side, 0}});
  std::vector<std::string> lines = runClosure(big, "1\n5\n\n\n\ny ");
  EXPECT_TRUE(hasLine(lines, "The area enclosed by this loop is %20661.16 acres."))
      << linesText(lines);

  // A blunder of 2000 feet on a run of 1 foot.
  ProgramState blunder = stateWith({{"1", 0, 0, 0, 0, 0}, {"2", 0, 2000, 1, 1, 2000}});
  // 2000 feet on a run of 1 foot is 200000 per cent. N refuses the distribution, so the
  // confirmation for large errors is not reached.
  lines = runClosure(blunder, "1\n2\n\nN");
  EXPECT_TRUE(hasLine(lines, "That's %200000.0% of a run of  1")) << linesText(lines);
}

TEST(LoopClosure, ARunOfNoLengthEndsBeforeThePercentage) {
  // Both tapes are 0, so the percentage would be a division by zero, although the positions are 5
  // feet apart.
  ProgramState state = stateWith({{"1", 0, 0, 0, 0, 0}, {"2", 3, 4, 0, 0, 0}});
  // One Enter for the loop question is all the command may ask for; it has to end before it offers
  // the distribution.
  std::vector<std::string> lines = runClosure(state, "1\n2\n\n");
  EXPECT_EQ(lastWritten(lines),
            "The run has no length, so the error can't be given as a percentage of it.");
  EXPECT_EQ(state.stations.row(1).north, 3);
}

TEST(LoopClosure, AnErrorAcrossShotsThatAllRunOneWayIsRefusedWithNothingMoved) {
  struct Case {
    std::vector<Row> rows;
    const char* refusal;
  };
  // An east error is spread by the north extent of the shots and a north error by their east
  // extent. In the first case 2 feet of east error meet a north extent of 0, so there is nothing
  // to divide by; the second is the same turned by a right angle. Both errors are about 1 per cent
  // of the run, so no confirmation is asked.
  const Case cases[] = {
      {{{"A", 0, 0, 0, 0, 0}, {"B", 0, 100, 100, 0, 100}, {"C", 0, 2, 98, 0, -98}},
       "The shots all run east-west: the compass can't explain an east-west error."},
      {{{"A", 0, 0, 0, 0, 0}, {"B", 100, 0, 100, 100, 0}, {"C", -2, 0, 102, -102, 0}},
       "The shots all run north-south: the compass can't explain a north-south error."},
  };
  for (const Case& c : cases) {
    ProgramState state = stateWith(c.rows);
    std::vector<std::string> lines = runClosure(state, "A\nC\n\n\n");
    EXPECT_EQ(lastWritten(lines), c.refusal) << linesText(lines);
    // The refusal has to fit on one row of an 80-column screen.
    EXPECT_LE(lastWritten(lines).size(), 80u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(state.stations.row(i).north, c.rows[static_cast<size_t>(i)].north) << i;
      EXPECT_EQ(state.stations.row(i).east, c.rows[static_cast<size_t>(i)].east) << i;
    }
  }
}

TEST(LoopClosure, ASumOfNoExtentWithNoErrorAcrossItAddsNoCorrection) {
  // East-west shots only, the error all north: sN is 0 but so is dE.
  ProgramState state =
      stateWith({{"A", 0, 0, 0, 0, 0}, {"B", 0, 100, 100, 0, 100}, {"C", 3, 0, 100, 0, -100}});
  std::vector<std::string> lines = runClosure(state, "A\nC\n\n\nN");
  EXPECT_EQ(lastWritten(lines),
            "I can calculate the acreage in this loop. Your wish is my command. N");
  // The 3 feet of north error are spread over east extents of 100 and 100, -1.5 for each shot: B
  // goes from 0 to -1.5 and C from 3 to 0. The east coordinates stay.
  const float expected[][2] = {{0, 0}, {-1.5f, 100}, {0, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(state.stations.row(i).north, expected[i][0]) << i;
    EXPECT_EQ(state.stations.row(i).east, expected[i][1]) << i;
  }
}

// A pentagon of five shots whose last station misses the first by 3 feet
// north and 4 feet west: 5 feet at an azimuth of 306.87 degrees.
TEST(LoopClosure, AFiveShotLoopIsReportedDistributedAndMeasuredAsByHand) {
  // The sixth point is the second name for the first. Its offset of 3, -4 is the whole closure
  // error.
  const float vertices[][2] = {{0, 0}, {300, 100}, {250, 400}, {-50, 450}, {-200, 200}, {3, -4}};
  std::vector<Row> rows;
  const char* names[] = {"1", "2", "3", "4", "5", "6"};
  float run = 0;
  for (int i = 0; i < 6; ++i) {
    // No shot leads to the first station, so its deltas and tape are 0; every later shot is the
    // difference from the point before it, and its tape agrees with it.
    float dn = i == 0 ? 0 : vertices[i][0] - vertices[i - 1][0];
    float de = i == 0 ? 0 : vertices[i][1] - vertices[i - 1][1];
    float tape = std::sqrt(dn * dn + de * de);
    run += tape;
    rows.push_back({names[i], vertices[i][0], vertices[i][1], tape, dn, de});
  }
  ProgramState state = stateWith(rows);
  std::vector<std::string> lines = runClosure(state, "1\n6\n\n\n\ny ");
  EXPECT_TRUE(
      hasLine(lines, "The closure error betwixt 1 and 6 is  5 In the direction  307  to 6 from 1"))
      << linesText(lines);
  char percentage[64];
  // The error is 5 feet, so the percentage is 5 x 100 / run. The run is about 1503.85 feet, which
  // gives 0.3 per cent of 1504.
  std::snprintf(percentage, sizeof percentage, "That's %5.1f%% of a run of  %d", 500.0 / run,
                static_cast<int>(std::floor(run + 0.5)));
  EXPECT_TRUE(hasLine(lines, percentage)) << percentage << "\n" << linesText(lines);

  // The first station stays; the last comes onto it.
  EXPECT_EQ(state.stations.row(0).north, 0);
  EXPECT_EQ(state.stations.row(0).east, 0);
  // A tolerance here, because the corrections are sums of rounded shares, whereas the first
  // station gets none and is compared exactly.
  EXPECT_NEAR(state.stations.row(5).north, 0, 1e-3);
  EXPECT_NEAR(state.stations.row(5).east, 0, 1e-3);

  // The polygon of the distributed stations 1 to 5, by the cross-product form.
  double twice = 0;
  // The sixth row is left out because it now lies on the first; the remainder by 5 leads from the
  // last corner back to row 0.
  for (int i = 0; i < 5; ++i) {
    const StationRow p = state.stations.row(i);
    const StationRow q = state.stations.row((i + 1) % 5);
    // Worked in double, so that the products of float coordinates keep all their digits before
    // they nearly cancel.
    twice += static_cast<double>(p.east) * q.north - static_cast<double>(q.east) * p.north;
  }
  char area[80];
  // The sum is twice the area and its sign depends on the direction of the walk, hence fabs and
  // the half.
  std::snprintf(area, sizeof area, "The area enclosed by this loop is %7.2f acres.",
                std::fabs(twice) / 2 / 43560);
  EXPECT_TRUE(hasLine(lines, area)) << area << "\n" << linesText(lines);
}

}  // namespace
}  // namespace travero
