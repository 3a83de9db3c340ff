// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/export_options.h"

#include <gtest/gtest.h>

#include "export/formats/format_table.h"

namespace travero {
namespace {

// The options read, or the message of the failure.
struct Parsed {
  // parse() returns this on a failure too, holding whatever parseExportOptions had put in it, so
  // look at error before relying on a field.
  ExportOptions options;
  // Empty stands for success: a failure whose message was empty would pass for one here.
  std::string error;
};

// Starts from fresh ExportOptions on each call, so nothing of one command line reaches the next.
// The arguments begin after the program's name, as runExport takes them too.
Parsed parse(const std::vector<std::string>& arguments) {
  Parsed p;
  const Status status = parseExportOptions(arguments, p.options);
  if (!status.ok()) p.error = status.message();
  return p;
}

// Three command lines are needed because --crs and --origin exclude each other, and --at goes only
// with --crs.
TEST(ExportOptions, ReadsEveryOptionInBothForms) {
  // The "=" form is cut at its first "=": --elevation=A1=12.5 is the option --elevation with the
  // value A1=12.5. That value is then cut at its last "=", so B=C=-3 gives the name B=C and the
  // number -3.
  Parsed p = parse({"--format", "svx", "-o", "out.svx", "--elevation=A1=12.5", "--elevation",
                    "B=C=-3", "--equate", "A1=Z=9", "--origin", "A1=40.5,-105.25", "survey.TRV"});
  ASSERT_EQ(p.error, "");
  const ExportOptions& o = p.options;
  // ASSERT, not EXPECT: the next line reads through this pointer, which is null when no format was
  // given.
  ASSERT_NE(o.format, nullptr);
  EXPECT_EQ(o.format->name, "svx");
  EXPECT_EQ(o.output, "out.svx");
  EXPECT_EQ(o.input, "survey.TRV");
  // ASSERT again, since indexing past the end of the vector below would be undefined.
  ASSERT_EQ(o.elevations.size(), 2u);
  EXPECT_EQ(o.elevations[0].name, "A1");
  EXPECT_FLOAT_EQ(o.elevations[0].feet, 12.5f);
  EXPECT_EQ(o.elevations[1].name, "B=C");  // a name may hold "="; the value may not
  EXPECT_FLOAT_EQ(o.elevations[1].feet, -3);
  ASSERT_EQ(o.equates.size(), 1u);
  // Both sides of an equate are names, so here the first "=" divides: A1=Z=9 is A1 and Z=9, where
  // --elevation would have cut before the 9.
  EXPECT_EQ(o.equates[0].first, "A1");
  EXPECT_EQ(o.equates[0].second, "Z=9");
  ASSERT_TRUE(o.origin);
  EXPECT_EQ(o.origin->name, "A1");
  EXPECT_DOUBLE_EQ(o.origin->latitude, 40.5);
  EXPECT_DOUBLE_EQ(o.origin->longitude, -105.25);

  p = parse(
      {"--crs", "EPSG:2227", "--at", "P=Q=2110000.25,5990000.75", "--declination=3W", "s.TRV"});
  ASSERT_EQ(p.error, "");
  ASSERT_TRUE(p.options.at);
  EXPECT_EQ(p.options.at->name, "P=Q");
  EXPECT_DOUBLE_EQ(p.options.at->north, 2110000.25);  // no single precision on the way
  // This value is the one that shows it: between 2^22 and 2^23 a float moves in steps of 0.5 and
  // cannot hold 5990000.75, while 2110000.25 falls on the float steps of 0.25 below 2^22.
  EXPECT_DOUBLE_EQ(p.options.at->east, 5990000.75);
  ASSERT_TRUE(p.options.declination);
  // West comes out negative: 3W is -3.
  EXPECT_DOUBLE_EQ(*p.options.declination, -3);
  // The letter may be small, and the e of 10.5e is east, not the start of an exponent.
  p = parse({"--origin", "A=1,2", "--declination", "10.5e", "s.TRV"});
  ASSERT_EQ(p.error, "");
  EXPECT_DOUBLE_EQ(*p.options.declination, 10.5);  // east is positive, as on a chart

  // After "--" an argument is no longer taken for an option, so a file name may begin with a dash.
  p = parse({"--crs=EPSG:2227", "--", "-odd name.TRV"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.crs, "EPSG:2227");
  EXPECT_EQ(p.options.input, "-odd name.TRV");
  EXPECT_EQ(p.options.output, "-");
  // Left null rather than given a default: the program then tells the format by the extension of
  // the output, or refuses.
  EXPECT_FALSE(p.options.format);
}

TEST(ExportOptions, SaysWhatIsWrongInOneLine) {
  // The error is the whole message, compared exactly, so a change of wording in the parser must be
  // made here as well.
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"--format", "xls", "s.TRV"},
       "unknown format 'xls' (csv, pnezd, dxf, svg, geojson, kml, svx, report or plat)"},
      {{"--colour", "s.TRV"}, "unknown option --colour"},
      {{"s.TRV", "-o"}, "-o wants a value"},
      {{}, "no survey file given"},
      {{"a.TRV", "b.TRV"}, "one survey file at a time, not 2"},
      {{"--elevation", "A1", "s.TRV"}, "--elevation wants NAME=Z (Z in feet), not 'A1'"},
      {{"--elevation", "A1=high", "s.TRV"}, "--elevation wants NAME=Z (Z in feet), not 'A1=high'"},
      {{"--origin", "A1=40.5", "s.TRV"}, "--origin wants NAME=LAT,LON in degrees, not 'A1=40.5'"},
      // A number is the whole value, finite, in the program's own notation.
      {{"--elevation", "A1=", "s.TRV"}, "--elevation wants NAME=Z (Z in feet), not 'A1='"},
      {{"--elevation", "A1= 5", "s.TRV"}, "--elevation wants NAME=Z (Z in feet), not 'A1= 5'"},
      {{"--elevation", "A1=5 ", "s.TRV"}, "--elevation wants NAME=Z (Z in feet), not 'A1=5 '"},
      {{"--elevation", "A1=1E", "s.TRV"}, "--elevation wants NAME=Z (Z in feet), not 'A1=1E'"},
      {{"--elevation", "A1=1e999", "s.TRV"},
       "--elevation wants NAME=Z (Z in feet), not 'A1=1e999'"},
      {{"--elevation", "A1=nan", "s.TRV"}, "--elevation wants NAME=Z (Z in feet), not 'A1=nan'"},
      {{"--origin", "A1=40.5,inf", "s.TRV"},
       "--origin wants NAME=LAT,LON in degrees, not 'A1=40.5,inf'"},
      {{"--origin", "A1=40.5x,1", "s.TRV"},
       "--origin wants NAME=LAT,LON in degrees, not 'A1=40.5x,1'"},
      {{"--origin", "A1=91,0", "s.TRV"},
       "--origin: latitude must lie within -90..90 and longitude within -180..180, not '91,0'"},
      {{"--equate", "A1", "s.TRV"}, "--equate wants A=B, two station names, not 'A1'"},
      {{"--crs", "EPSG:2227", "--origin", "A=1,2", "s.TRV"}, "give --crs or --origin, not both"},
      {{"--at", "A1=2110000", "s.TRV"},
       "--at wants NAME=N,E, north and east in the unit of --crs, not 'A1=2110000'"},
      {{"--at", "A1=1e16,0", "s.TRV"},
       "--at wants NAME=N,E, north and east in the unit of --crs, not 'A1=1e16,0'"},
      {{"--origin", "A=1,2", "--at", "A=3,4", "s.TRV"},
       "give --at with --crs, not with --origin (--origin places the survey itself)"},
      // An option of one value is given once, even with the same value.
      {{"--format", "csv", "--format=dxf", "s.TRV"}, "--format given twice: give it once"},
      {{"-o", "a.csv", "s.TRV", "-o", "a.csv"}, "-o given twice: give it once"},
      {{"--crs=EPSG:2227", "--crs", "EPSG:2227", "s.TRV"}, "--crs given twice: give it once"},
      {{"--origin", "A=1,2", "--origin", "B=1,2", "s.TRV"}, "--origin given twice: give it once"},
      {{"--at", "A=1,2", "--at", "A=1,2", "s.TRV"}, "--at given twice: give it once"},
      {{"--declination=3W", "--declination", "3W", "s.TRV"},
       "--declination given twice: give it once"},
      {{"--number-points=yes", "s.TRV"}, "--number-points takes no value"},
      {{"--adjust", "bowditch", "s.TRV"},
       "--adjust wants none, compass, transit or program, not 'bowditch'"},
      {{"--adjust", "compass", "s.TRV"},
       "--adjust compass needs a loop to adjust: give --equate A=B"},
      {{"--adjust=transit", "--equate", "1=7", "--equate", "8=12", "s.TRV"},
       "--adjust transit adjusts one loop, not 2 (--adjust compass adjusts them all at once)"},
      {{"--equate", "1=7", "--equate", "8=12", "--adjust", "program", "s.TRV"},
       "--adjust program adjusts one loop, not 2 (--adjust compass adjusts them all at once)"},
      {{"--date", "12 May 2024", "s.TRV"}, "--date wants a date as YYYY-MM-DD, not '12 May 2024'"},
      {{"--date", "2023-02-29", "s.TRV"}, "--date wants a date as YYYY-MM-DD, not '2023-02-29'"},
      {{"--date", "2024-1-05", "s.TRV"}, "--date wants a date as YYYY-MM-DD, not '2024-1-05'"},
      {{"--adjust", "compass", "--adjust", "none", "s.TRV"}, "--adjust given twice: give it once"},
  };
  // An argument list that parses after all gives an empty error and so fails here too.
  for (const Case& c : cases) EXPECT_EQ(parse(c.arguments).error, c.error);
  // The chart's letter, never a bare number: the program's own declination
  // of 10.5 would be 10.5W.
  for (const std::string declination : {"10.5", "-3W", "E", "3X", "200E", "3 W", ""}) {
    // The blank in "3 W" is refused, and so is 200E, whose form is right but whose number is too
    // large. An empty argument counts as a value that was given: it gets this message, not "wants
    // a value".
    EXPECT_EQ(parse({"--declination", declination, "s.TRV"}).error,
              "--declination wants degrees and E or W as charts give them (10.5E, 3W), not '" +
                  declination +
                  "': a bare number would be read with the opposite sign of the program's own "
                  "setting")
        << declination;
  }
  // Digits on one side of the point are enough, and an exponent is taken when it is complete: .5e1
  // is 5 and -2. is -2, while 1E above is refused.
  Parsed p = parse({"--elevation", "A1=.5e1", "--elevation", "B=-2.", "s.TRV"});
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.options.elevations.size(), 2u);
  EXPECT_FLOAT_EQ(p.options.elevations[0].feet, 5);
  EXPECT_FLOAT_EQ(p.options.elevations[1].feet, -2);
  // Options of a station each may come again; each is noted once.
  p = parse({"--equate", "A=B", "--number-points", "--elevation", "A=1", "--equate", "C=D",
             "--number-points", "s.TRV"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.equates.size(), 2u);
  EXPECT_TRUE(p.options.numberPoints);
  // The order is that of first appearance: --equate leads although it comes again after
  // --elevation. The program's lines about unused options are expected in this order.
  EXPECT_EQ(p.options.given,
            (std::vector<std::string>{"--equate", "--number-points", "--elevation"}));
  // Two equates pass with compass, where transit and program refuse them above. The date is a real
  // leap day; the same day of 2023 is refused.
  p = parse(
      {"--adjust", "compass", "--equate", "1=7", "--equate", "8=12", "--date=2024-02-29", "s.TRV"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.adjust, Adjustment::kCompass);
  EXPECT_EQ(p.options.date, "2024-02-29");
  EXPECT_EQ(parse({"s.TRV"}).options.adjust, Adjustment::kNone);
  // Neither line names a survey file, and both flags must be set all the same. Only the flag is
  // looked at here, not the error.
  EXPECT_TRUE(parse({"--help"}).options.help);
  EXPECT_TRUE(parse({"--version"}).options.version);
}

}  // namespace
}  // namespace travero
