// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/measurement_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/memory_diagnostics.h"
#include "support/test_platform.h"

namespace travero {
namespace {

// Checks how typed compass, tape and inclination readings become numbers, and which lines the
// parser reports on the way. Most notations sit in one table: a row names the parser, the
// instrument setting, the text, the result and the exact output, and parse() turns the row into a
// call. Results are in degrees or feet, with -999 for unreadable text and -888 for a lone
// character that is no quadrant. The later tests cover the number reader, the sign of zero, and a
// parser that reports into memory instead of a console.
enum class Reads { kCompass, kTape, kClino };

// Holds just the three settings that the table varies. The defaults are azimuth, feet and degrees,
// the plain case in which no factor changes the number.
struct Setting {
  float QZ = 0;
  float tapeFactor = 1;
  float clinoMode = 1;
};

// Several of these constants hold equal values. They are named by instrument so that a row tells
// which reading it is about.
constexpr Setting kAzimuth{0, 1, 1};
constexpr Setting kQuadrants{1, 1, 1};
// 400 gradians make 360 degrees, hence 0.9: "200" reads as 180.
constexpr Setting kGradians{0.9f, 1, 1};
constexpr Setting kFeet{0, 1, 1};
constexpr Setting kMeters{0, 3.28083f, 1};
// The factor also settles the sub-unit: 16.5 means 25 links to the pole, so "2/10" is 2.4 poles or
// 39.6 feet.
constexpr Setting kPoles{0, 16.5f, 1};
// A chain has 100 links, so "3/40" is 3.4 chains, and 3.4 times 66 is 224.4 feet.
constexpr Setting kChains{0, 66, 1};
constexpr Setting kPaces{0, 2.5f, 1};
constexpr Setting kDegrees{0, 1, 1};
constexpr Setting kClinoGradians{0, 1, 0.9f};
// Mode 2 reads a protractor with level at 90, so 90 is taken off: "120" is 30 up and "60" is 30
// down.
constexpr Setting kSemicircle{0, 1, 2};

struct Case {
  Reads reads;
  Setting setting;
  std::string text;
  // Conversions are also applied to the unreadable value, so it need not stay -999. In "S10x5E"
  // the quadrant gives 180 minus -999, or 1179, and in chains "2x" gives -999 times 66, or -65934.
  float result;
  // An empty string here is a check too: the reading must pass without any output.
  std::string printed;  // the transcript: one row per line, a bell as BEL
};

// Reported when a compass text holds a semicolon. The part in front of it is then read alone, so
// "350;352" gives 350.
const char kMultiple[] = "Tell me why you want multiple compass readings and I'll let you do it.\n";

float parse(const Case& c, Diagnostics& diagnostics) {
  // Fields not set below keep their defaults, so a row depends on nothing but its own three
  // settings.
  InstrumentSettings s;
  s.QZ = c.setting.QZ;
  s.tapeFactor = c.setting.tapeFactor;
  s.clinoMode = c.setting.clinoMode;
  switch (c.reads) {
    case Reads::kCompass:
      // With quadrants the letters choose the base and the direction: S30/15E is 180 minus 30.25,
      // or 149.75, and N10W is 360 minus 10, or 350.
      return parseCompass(c.text, s, diagnostics);
    case Reads::kTape:
      // A negative length comes back as it is, "-5" as -5 feet. Rejecting it is the caller's task.
      return parseTape(c.text, s, diagnostics);
    case Reads::kClino:
      // Here the sign covers the whole reading, so "-12/30" is -12.5. The compass adds the minutes
      // to the signed degrees instead and makes -11.5 of the same text.
      return parseClino(c.text, s, diagnostics);
  }
  // The switch handles all three enumerators; this gives the function a result on the path after
  // it.
  return 0;
}

TEST(MeasurementParser, ReadsEveryNotationWithItsLines) {
  const std::string multiple = kMultiple;
  // A 1 with 39 zeros is 1e39, above the float limit of about 3.4e38. The chains row uses 37 zeros
  // instead: 1e37 still fits, but 66 times as much does not, so the product has to be checked as
  // well.
  const std::string tooBig(39, '0');  // behind a 1: beyond single precision
  // clang-format off
  const Case cases[] = {
      // The worked examples.
      {Reads::kCompass, kAzimuth, "123/30", 123.5f, ""},
      {Reads::kCompass, kAzimuth, "350;352", 350, multiple},
      {Reads::kCompass, kAzimuth, "/30", 0.5f, ""},
      {Reads::kCompass, kAzimuth, "12x", -999, "Garbage character x\n"},
      {Reads::kCompass, kQuadrants, "N45E", 45, ""},
      {Reads::kCompass, kQuadrants, "S30/15E", 149.75f, ""},
      {Reads::kCompass, kQuadrants, "s 30 w", 210, ""},
      {Reads::kCompass, kQuadrants, "NW", 315, ""},
      {Reads::kCompass, kQuadrants, "w", 270, ""},
      {Reads::kCompass, kQuadrants, "5", -888, "5 is not a choice!\n"},
      {Reads::kCompass, kQuadrants, "123", -999, "\aBad quadrant.\n"},
      {Reads::kCompass, kGradians, "200", 180, ""},
      {Reads::kTape, kFeet, "12/6", 12.5f, ""},
      {Reads::kTape, kChains, "3/40", 224.4f, ""},
      {Reads::kTape, kPoles, "2/10", 39.6f, ""},
      {Reads::kTape, kMeters, "10", 32.8083f, ""},
      {Reads::kTape, kFeet, "", 0, ""},
      {Reads::kClino, kDegrees, " -5/30", -5.5f, ""},
      {Reads::kClino, kClinoGradians, "45", 40.5f, ""},
      {Reads::kClino, kSemicircle, "120", 30, ""},
      {Reads::kClino, kSemicircle, "60", -30, ""},
      {Reads::kClino, kSemicircle, "-10", -100, ""},
      // Compass: the other quadrants, the sentinels and their lines.
      {Reads::kCompass, kAzimuth, "", -999, ""},
      {Reads::kCompass, kQuadrants, "", -999, ""},
      {Reads::kCompass, kQuadrants, "N/E", 0, ""},
      {Reads::kCompass, kQuadrants, "NE", 45, ""},
      {Reads::kCompass, kQuadrants, "se", 135, ""},
      {Reads::kCompass, kQuadrants, "n", 0, ""},
      {Reads::kCompass, kQuadrants, "E", 90, ""},
      {Reads::kCompass, kQuadrants, "S", 180, ""},
      {Reads::kCompass, kQuadrants, "N10W", 350, ""},
      {Reads::kCompass, kQuadrants, "S10x5E", 1179, "Garbage character x\n"},
      {Reads::kCompass, kQuadrants, "S1x0W", -819, "Garbage character x\n"},
      {Reads::kCompass, kQuadrants, "N1x0W", 1359, "Garbage character x\n"},
      {Reads::kCompass, kQuadrants, "E1x0N", -999, "Garbage character x\n\aBad quadrant.\n"},
      // A letter typed as several bytes is still one character.
      {Reads::kCompass, kQuadrants, "\xC3\xA9", -888, "\xC3\xA9 is not a choice!\n"},
      {Reads::kCompass, kQuadrants, "N45\xC3\xA9", -999, "\aBad quadrant.\n"},
      {Reads::kCompass, kQuadrants, "\xC3\xA9NE", -999, "Garbage character N\n\aBad quadrant.\n"},
      {Reads::kCompass, kQuadrants, "N\xC3\xA9", -999, "\aBad quadrant.\n"},
      {Reads::kCompass, kQuadrants, "N45E;S10W", 45, multiple},
      {Reads::kCompass, kQuadrants, ";", -888, multiple + "; is not a choice!\n"},
      {Reads::kCompass, kAzimuth, ";350", -999, multiple + "Garbage character ;\n"},
      {Reads::kCompass, kAzimuth, "-12/30", -11.5f, ""},
      {Reads::kCompass, kAzimuth, "12/", 12, ""},
      {Reads::kCompass, kAzimuth, "/", 0, ""},
      {Reads::kCompass, kAzimuth, "12/30/15", 12.5f, ""},
      {Reads::kCompass, kAzimuth, "1 2", 12, ""},
      {Reads::kCompass, kAzimuth, "12,5", 12, ""},
      {Reads::kCompass, kAzimuth, "ab", -999, "Garbage character a\nGarbage character b\n"},
      {Reads::kCompass, kAzimuth, "1e3", -999, "Garbage character e\n"},
      {Reads::kCompass, kAzimuth, "1\t2", -999, "Garbage character \u2409\n"},  // shown harmlessly
      {Reads::kCompass, kAzimuth, "9\xC3\xA9", -999, "Garbage character \xC3\xA9\n"},
      {Reads::kCompass, kGradians, "400", 360, ""},
      {Reads::kCompass, kGradians, "401", 360.9f, ""},
      {Reads::kCompass, kGradians, "abc", 0, ""},
      {Reads::kCompass, kGradians, "100;x", 90, multiple},
      // A number beyond single precision is unreadable, never infinite.
      {Reads::kCompass, kAzimuth, "1" + tooBig, -999, ""},
      {Reads::kCompass, kQuadrants, "N1" + tooBig + "E", -999, ""},
      {Reads::kCompass, kGradians, "-1d400", -999, ""},
      // Tape: sub-units by the numeric tape factor, none for meters and
      // paces; the sign is left to the caller.
      {Reads::kTape, kFeet, "12/", 12, ""},
      {Reads::kTape, kChains, "12/", 792, ""},
      {Reads::kTape, kChains, "0/50", 33, ""},
      {Reads::kTape, kPoles, "/5", 3.3f, ""},
      {Reads::kTape, kMeters, "12/", 39.36996f, ""},
      {Reads::kTape, kMeters, "/", 0, ""},
      {Reads::kTape, kMeters, "12/6", -999 * 3.28083f, ""},
      {Reads::kTape, kMeters, "/6", -999 * 3.28083f, ""},
      {Reads::kTape, kPaces, "12/6", -999 * 2.5f, ""},
      {Reads::kTape, kPaces, "4", 10, ""},
      {Reads::kTape, kFeet, "-5", -5, ""},
      {Reads::kTape, kChains, "2x", -65934, "Garbage character x\n"},
      {Reads::kTape, Setting{0, -2, 1}, "2x", -999, "Garbage character x\n"},
      {Reads::kTape, Setting{0, 0, 1}, "2x", -999, "Garbage character x\n"},
      {Reads::kTape, kChains, "1" + std::string(37, '0'), -999, ""},
      // Inclination: the sign outside the reading, the mode after it.
      {Reads::kClino, kDegrees, "-12/30", -12.5f, ""},
      {Reads::kClino, kDegrees, "+10", 10, ""},
      {Reads::kClino, kDegrees, "   ", 0, ""},
      {Reads::kClino, kClinoGradians, "   ", 0, ""},
      {Reads::kClino, kSemicircle, "   ", -90, ""},
      {Reads::kClino, kSemicircle, "", 0, ""},
      {Reads::kClino, kClinoGradians, "", 0, ""},
      {Reads::kClino, kSemicircle, "90/30", 0.5f, ""},
      {Reads::kClino, kDegrees, "5q", -999, "Garbage character q\n"},
      {Reads::kClino, kDegrees, "-5q", 999, "Garbage character q\n"},
      {Reads::kClino, kClinoGradians, "5q", -899.1f, "Garbage character q\n"},
      {Reads::kClino, kClinoGradians, "-5q", 899.1f, "Garbage character q\n"},
      {Reads::kClino, kSemicircle, "5q", -1089, "Garbage character q\n"},
      {Reads::kClino, kSemicircle, "-5q", 909, "Garbage character q\n"},
      {Reads::kClino, kDegrees, "-1" + tooBig, -999, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A new platform for each row keeps the transcript free of lines from earlier rows.
    testing::TestPlatform tp;
    ConsoleDiagnostics diagnostics(tp.console);
    // Allows a few units in the last place, because products such as 3.4 times 66 are not exact in
    // single precision.
    EXPECT_FLOAT_EQ(parse(c, diagnostics), c.result) << '"' << c.text << '"';
    EXPECT_EQ(tp.transcript(), c.printed) << '"' << c.text << '"';
  }
}

// Spaces inside a number are skipped, E and D both start an exponent, and reading stops at the
// first character that does not fit. "2 d -2" is thus 0.02, an exponent without digits is ignored,
// and text with no number in front gives 0.
TEST(MeasurementParser, ValueReadsTheNumberInFront) {
  struct ValueCase {
    const char* text;
    double value;
  };
  const ValueCase cases[] = {
      {"12,5", 12}, {"1 2", 12},    {"-.5", -0.5},  {"3/40", 3},      {"N45", 0},   {"", 0},
      {"+7", 7},    {"1.5.5", 1.5}, {"2E3", 2000},  {"2 d -2", 0.02}, {"2e", 2},    {"2E+", 2},
      {"--5", 0},   {".", 0},       {"1e3x", 1000}, {" \t\r\n4", 4},  {"0.1", 0.1},
  };
  for (const ValueCase& c : cases)
    EXPECT_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(MeasurementParser, TypedMinusZeroIsPlainZero) {
  MemoryDiagnostics diagnostics;
  InstrumentSettings s;
  // "-0" would print as "-0 " in the compass echo.
  EXPECT_FALSE(std::signbit(parseCompass("-0", s, diagnostics)));
  // Minus zero compares equal to zero, so an ordinary equality check would miss it; the sign bit
  // has to be tested. The 60 is the number of sub-units to the unit.
  EXPECT_FALSE(std::signbit(parseReading("-0/0", 60, diagnostics)));
  EXPECT_TRUE(diagnostics.lines.empty());
}

TEST(MeasurementParser, ReportsThroughWhateverDiagnosticsItIsGiven) {
  // As a batch tool would: no console, the lines kept in order.
  MemoryDiagnostics diagnostics;
  InstrumentSettings s;
  s.QZ = 1;
  // The text is cut at the semicolon before the quadrant is examined, so the line about multiple
  // readings comes first and the N behind it is not looked at.
  EXPECT_EQ(parseCompass("X45E;N", s, diagnostics), kUnreadable);
  EXPECT_EQ(parseTape("1x2y", s, diagnostics), kUnreadable);
  // Both calls add to the same list. In "1x2y" the bad characters are reported one by one, in the
  // order typed, not just the first of them.
  EXPECT_EQ(diagnostics.lines,
            (std::vector<std::string>{
                "Tell me why you want multiple compass readings and I'll let you do it.",
                "\aBad quadrant.", "Garbage character x", "Garbage character y"}));
}

}  // namespace
}  // namespace travero
