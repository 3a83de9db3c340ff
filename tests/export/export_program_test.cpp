// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/export_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/program_identity.h"
#include "export/formats/document_outlet.h"
#include "export/formats/format_table.h"
#include "export_fixture.h"

namespace travero {
namespace {

using testing::assigned;
using testing::Outcome;
using testing::reduced;
using testing::run;
using testing::shot;
using testing::TemporaryDirectory;

// Reduced under a declination of `declination`.
std::vector<StationRecord> traverse(float declination = 0) {
  // The settings go to reduced(), which works out what a shot gives under them. A test that passes
  // a declination must put the same one in the file's header, or the header and the shots would
  // contradict each other.
  InstrumentSettings settings;
  settings.declination = declination;
  // The arguments of shot() are name, FROM, compass, tape, clino, north, east and remark. North
  // and east are literals, so the declination does not move them: the csv test under 0 and the
  // pnezd test under 2.5 both read B at 1086.603, 550.
  return {
      assigned("A1", 1000, 500, "start, by the gate"),
      reduced(shot("B", "A1", 30, 100, 30, 1086.603f, 550, "first \"leg\""), settings),
      reduced(shot("C", "B", 90, 20, 0, 1086.603f, 570), settings),
  };
}
const std::vector<StationRecord> kTraverse = traverse();

TEST(ExportProgram, WritesCsvWithEveryValue) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kTraverse));
  Outcome r = run({"--format", "csv", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk);
  EXPECT_EQ(r.err, "");
  // The lines end in CR LF. A remark with a comma or a quote is put in quotes and its own quotes
  // are doubled; C has no remark, so its line ends in a comma. An assigned station is its own
  // FROM. The elevations follow the shots from 0: B is 100 * sin 30 = 50 above A1, and C, shot
  // level, stays at 50.
  EXPECT_EQ(r.out,
            "name,from,compass,tape,clino,north,east,elevation,remark\r\n"
            "A1,A1,0,0,0,1000,500,0,\"start, by the gate\"\r\n"
            "B,A1,30,100,30,1086.603,550,50,\"first \"\"leg\"\"\"\r\n"
            "C,B,90,20,0,1086.603,570,50,\r\n");
}

TEST(ExportProgram, WritesPnezdAndSvx) {
  TemporaryDirectory dir;
  SurveyHeader header{"prefix", {}};
  // Must match the argument of traverse() below: the Survex text names this declination and takes
  // it off the compass, 30 - 2.5 = 27.5 and 90 - 2.5 = 87.5.
  header.settings.declination = 2.5;
  dir.write("s.TRV", testing::surveyText(traverse(2.5), header));
  // An elevation given to the assigned station lifts what was shot from it: B goes from 50 to 60,
  // and C with it.
  Outcome r = run({"--format=pnezd", "--elevation", "A1=10", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk);
  EXPECT_EQ(r.out,
            "A1,1000,500,10,\"start, by the gate\"\r\n"
            "B,1086.603,550,60,\"first \"\"leg\"\"\"\r\n"
            "C,1086.603,570,60,\r\n");
  r = run({"--format=svx", "--equate", "C=A1", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk);
  // The *fix is in metres with east before north: 500 ft is 152.4 m and 1000 ft is 304.8 m. The
  // legs stay in feet, as *units says, so the two kinds of line must not be converted alike.
  EXPECT_EQ(r.out, "; s.TRV, exported by travero-export " + std::string(kProgramVersion) +
                       "\n"
                       "; Tapes in feet of 0.3048 m. Each leg is the shot as the program "
                       "reduced it:\n"
                       "; the bearing less a declination of 2.5 degrees, the inclination\n"
                       "; less a correction of 0 degrees.\n"
                       "*case preserve\n*units tape feet\n"
                       "*data normal from to tape compass clino\n"
                       "*fix A1 152.4000 304.8000 0.0000 ; start, by the gate\n"
                       "A1 B 100 27.5 30 ; first \"leg\"\n"
                       "B C 20 87.5 0\n"
                       "*equate C A1\n");
}

TEST(ExportProgram, ACutShortFileExportsItsCompleteRecordsAndExitsOne) {
  TemporaryDirectory dir;
  std::string text = testing::surveyText(kTraverse);
  // Cut inside the third record, after its name and FROM lines.
  size_t third = text.find("C\r\nB\r\n");
  // Without this stop a failed search would go on to npos + 8, which wraps round to 7, and the
  // file would be cut inside its header instead.
  ASSERT_NE(third, std::string::npos);
  // The text searched for is six characters long, so eight keep the name and FROM lines of C and
  // two characters more: the record has begun and is not complete.
  dir.write("cut.TRV", text.substr(0, third + 8));
  // No --format here: the extension .csv names it. The damage does not stop the output file from
  // being written; it shows in the status and on standard error.
  Outcome r = run({"-o", dir.file("cut.csv"), dir.file("cut.TRV")});
  EXPECT_EQ(r.status, kExportDamagedInput);
  EXPECT_EQ(r.err, "travero-export: " + dir.file("cut.TRV") +
                       ": the file ended inside record 3, which was dropped\n");
  std::string csv = dir.read("cut.csv");
  // The line end in front ties the match to the name column, so a station that only appears as
  // another's FROM would not count.
  EXPECT_NE(csv.find("\r\nB,A1,"), std::string::npos);
  EXPECT_EQ(csv.find("\r\nC,"), std::string::npos);

  // Forty characters end within the header, before any station. The document is then the line of
  // column names alone, still with status 1 and not 2.
  dir.write("header.TRV", text.substr(0, 40));
  r = run({"--format", "csv", dir.file("header.TRV")});
  EXPECT_EQ(r.status, kExportDamagedInput);
  EXPECT_EQ(r.out, "name,from,compass,tape,clino,north,east,elevation,remark\r\n");
  EXPECT_NE(r.err.find("ended inside its header"), std::string::npos);

  // A station an option names, lost with the cut: the one line says so.
  r = run({"--format", "geojson", "--origin", "A1=40,-105", dir.file("header.TRV")});
  // A refusal outranks the damage: the status is 2, nothing is written, and the damage is told in
  // brackets within the same line, since it may be why the station is not there. The case of C
  // below is the same, with C lost in record 3.
  EXPECT_EQ(r.status, kExportFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "travero-export: " + dir.file("header.TRV") +
                       ": --origin: no station A1 in the file (the file ended inside its "
                       "header, so it holds no station to export)\n");
  r = run({"--format", "svx", "--equate", "C=A1", dir.file("cut.TRV")});
  EXPECT_EQ(r.status, kExportFailed);
  EXPECT_EQ(r.err, "travero-export: " + dir.file("cut.TRV") +
                       ": --equate: no station C in the file (the file ended inside record 3, "
                       "which was dropped)\n");
}

TEST(ExportProgram, RefusesWithOneLineAndExitTwoWritingNothing) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kTraverse));
  const std::string s = dir.file("s.TRV");
  const std::string out = dir.file("out.geojson");
  // The message is held without the program's name and the line end, which the loop adds; the
  // file's name is part of it only where the program puts it there.
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // Some cases pin down the order of the checks. The folder as output is first refused for having
  // no extension, and as a directory only once --format is given, so the format is settled before
  // the output is opened. Others pin down names: B=a1 fails because station names keep their case,
  // C=B is the same pair as B=C, and plan.DXF counts as dxf in capitals.
  const Case cases[] = {
      {{dir.file("nosuch.TRV"), "-o", dir.file("x.csv")},
       dir.file("nosuch.TRV") + ": no such file or directory"},
      {{dir.path(), "-o", dir.file("x.csv")}, dir.path() + ": is a directory"},
      {{s}, "no --format given, and standard output has no extension to tell it by"},
      {{s, "-o", dir.file("x.txt")},
       "no --format given, and " + dir.file("x.txt") + " has no extension that names one"},
      {{s, "-o", out},
       "geojson needs the survey on the globe: give --crs EPSG:N or --origin "
       "NAME=LAT,LON"},
      {{s, "-o", out, "--origin", "Q=1,2"}, s + ": --origin: no station Q in the file"},
      {{s, "-o", out, "--crs", "EPSG:4326"},
       "--crs EPSG:4326: not a projected coordinate system (its north and east would not be "
       "feet or metres)"},
      {{s, "-o", dir.file("x.csv"), "--elevation", "B=3"},
       s + ": --elevation: station B was shot, not assigned; its elevation comes from its shot"},
      {{s, "-o", dir.file("x.svx"), "--equate", "B=a1"},
       s + ": --equate: no station a1 in the file"},
      {{s, "-o", dir.file("x.csv"), "--elevation", "A1=5", "--elevation", "A1=6"},
       s + ": --elevation: station A1 is given an elevation twice (5 and 6 ft): give it once"},
      {{s, "-o", dir.file("x.svx"), "--equate", "B=C", "--equate", "B=C"},
       s + ": --equate B=C: the pair B=C is given already: give it once"},
      {{s, "-o", dir.file("x.svx"), "--equate", "B=C", "--equate", "A1=B", "--equate", "C=B"},
       s + ": --equate C=B: the pair B=C is given already: give it once"},
      {{s, "-o", dir.file("missing/x.csv")},
       dir.file("missing/x.csv") + ": no such file or directory"},
      {{s, "-o", dir.path()},
       "no --format given, and " + dir.path() + " has no extension that names one"},
      {{s, "--format", "csv", "-o", dir.path()}, dir.path() + ": is a directory"},
      {{s, "--format", "csv", "-o", dir.file("plan.DXF")},
       "--format csv and the extension of " + dir.file("plan.DXF") +
           ", which names dxf, disagree: give a name of the format written"},
      {{dir.file("s.TRV") + "/x", "-o", dir.file("x.csv")},
       dir.file("s.TRV") + "/x: not a directory"},
  };
  for (const Case& c : cases) {
    Outcome r = run(c.arguments);
    EXPECT_EQ(r.status, kExportFailed) << c.err;
    EXPECT_EQ(r.err, "travero-export: " + c.err + "\n");
    EXPECT_EQ(r.out, "");
  }
  // Checked once after all the cases: the folder still holds nothing but the survey, so no refusal
  // left an output or a temporary file behind.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"s.TRV"});
}

TEST(ExportProgram, ReplacesAnOldFileWholeAndLeavesNoTemporaryFile) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kTraverse));
  dir.write("plan.svg", "old");
  Outcome r = run({"-o", dir.file("plan.svg"), dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk) << r.err;
  EXPECT_EQ(r.out, "");
  // Both ends are looked at: the old text must not stand in front, and the new document must have
  // been finished.
  EXPECT_TRUE(dir.read("plan.svg").starts_with("<?xml"));
  EXPECT_TRUE(dir.read("plan.svg").ends_with("</svg>\n"));
  // A temporary file left beside the output would show up as a third name.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"plan.svg", "s.TRV"}));
}

// Station i of a chain. (Appended: g++ 12 at -O3 takes "S" + text for an
// overlapping copy and warns.)
std::string chainName(int i) {
  std::string name = "S";
  name += std::to_string(i);
  return name;
}

// A document of megabytes goes to its file in parts as it is made: the
// file holds what standard output is given whole, in every format, and
// the drawing's handle seed is the handle after the last it uses.
TEST(ExportProgram, AFileTakesInPartsTheDocumentStandardOutputTakesWhole) {
  // The chain must be long enough for the smallest format to pass kDocumentPart, which is checked
  // below; shorten it and the test may no longer reach the writing in parts.
  TemporaryDirectory dir;
  std::vector<StationRecord> chain = {assigned("S0", 0, 0, "start")};
  // The compass goes round with i % 360 and the inclination climbs from 0 to 6 degrees, so the
  // lines differ and a part lost, repeated or out of order changes the text.
  for (int i = 1; i < 30'000; ++i) {
    chain.push_back(reduced(shot(chainName(i), chainName(i - 1), static_cast<float>(i % 360), 25,
                                 static_cast<float>(i % 7), 0, 0, "peg by the fence, north side")));
  }
  // Each station where its shot puts it.
  for (size_t i = 1; i < chain.size(); ++i) {
    // Must run upwards from 1: the station before has to stand in its final place first. The shots
    // were made at 0, 0, and only the deltas that reduced() gave them are used here.
    chain[i].north = chain[i - 1].north + chain[i].deltaNorth;
    chain[i].east = chain[i - 1].east + chain[i].deltaEast;
  }
  dir.write("s.TRV", testing::surveyText(chain));
  for (const ExportFormat& format : exportFormats()) {
    std::vector<std::string> options = {"--format", std::string(format.name)};
    // Formats that need the globe refuse to run without a place on it, so they get one; the others
    // would only warn that --origin has no effect.
    if (format.needsGlobe) options.insert(options.end(), {"--origin", "S0=45,7"});
    // Copied before the survey's name is added to options: copied after, it would name the file
    // twice and be refused as two surveys.
    std::vector<std::string> toFile = options;
    // The output has no extension on purpose of the check on names: one that named a format would
    // disagree with the other formats in turn. The same file is replaced on each round.
    toFile.insert(toFile.end(), {"-o", dir.file("out"), dir.file("s.TRV")});
    options.push_back(dir.file("s.TRV"));
    const Outcome whole = run(options);
    const Outcome parts = run(toFile);
    // ASSERT, because comparing the documents says nothing once a run has failed; the message then
    // carries the program's own error.
    ASSERT_EQ(whole.status, kExportOk) << format.name << ": " << whole.err;
    ASSERT_EQ(parts.status, kExportOk) << format.name << ": " << parts.err;
    // Guards the test itself: a document no larger than one part would make the comparison below
    // pass without the writing in parts being tried.
    EXPECT_GT(whole.out.size(), kDocumentPart) << format.name;
    // EXPECT_TRUE on ==, since EXPECT_EQ would print both documents, megabytes each, on a
    // difference.
    EXPECT_TRUE(dir.read("out") == whole.out) << format.name;
    EXPECT_EQ(parts.err, whole.err) << format.name;
  }
  // The handles are the values of groups 5, but for $HANDSEED's own.
  const std::string dxf = run({"--format", "dxf", dir.file("s.TRV")}).out;
  unsigned long last = 0;
  std::string seed;
  // A DXF file is pairs of lines, a group code and then its value. The pattern holds both line
  // ends of the code's line, so a 5 within a longer number or text does not match.
  for (size_t at = dxf.find("\n  5\n"); at != std::string::npos; at = dxf.find("\n  5\n", at + 1)) {
    // The pattern is five characters long, so the value starts at + 5 and runs to the next line
    // end.
    const size_t value = at + 5;
    const std::string text = dxf.substr(value, dxf.find('\n', value) - value);
    // The name $HANDSEED is nine characters and stands directly before its group 5. Its value must
    // be kept out of the maximum, or the seed would be compared with itself plus one.
    if (dxf.compare(at - 9, 9, "$HANDSEED") == 0) {
      seed = text;
    } else {
      // Handles are hexadecimal, hence base 16. The largest is kept, not the last one met, so the
      // order in which the drawing writes them does not matter.
      last = std::max(last, std::stoul(text, nullptr, 16));
    }
  }
  // For example, a highest handle of 1F asks for a seed of 20. If no seed was found, std::stoul
  // throws on the empty text and the test fails.
  EXPECT_EQ(std::stoul(seed, nullptr, 16), last + 1);
}

TEST(ExportProgram, WarnsOfAFromThatIsMissingAndStillExportsEverything) {
  TemporaryDirectory dir;
  // B stands second in the file, which is the record 2 of the message: records are counted from 1
  // and the assigned station counts.
  dir.write("s.TRV", testing::surveyText({assigned("A1", 0, 0), shot("B", "Z", 0, 10, 0, 5, 5)}));
  Outcome r = run({"--format", "dxf", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk);
  EXPECT_EQ(r.err, "travero-export: " + dir.file("s.TRV") +
                       ": station B (record 2): its FROM station Z is not in the file, so its "
                       "elevation is reckoned from 0\n");
  EXPECT_NE(r.out.find("$INSUNITS"), std::string::npos);

  // A station with no FROM at all (a hand-made file, say) is fixed where the
  // file has it in the Survex data.
  dir.write("s.TRV", testing::surveyText({shot("J", "", 0, 0, 0, 100, 200)}));
  // The same file name is written again for each part of this test, and the run reads what was
  // written last.
  r = run({"--format", "svx", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk);
  EXPECT_EQ(r.err, "travero-export: " + dir.file("s.TRV") +
                       ": station J (record 1): it has no FROM station, so its elevation is "
                       "reckoned from 0\n");
  // East comes first again and in metres: 200 ft is 60.96 and 100 ft is 30.48. The comment before
  // the *fix tells a reader of the data why a shot station is fixed.
  EXPECT_NE(r.out.find("; J has no FROM station: fixed where the file has it\n"
                       "*fix J 60.9600 30.4800 0.0000\n"),
            std::string::npos)
      << r.out;

  // Neither is given an elevation: theirs is reckoned from 0, not given.
  dir.write("s.TRV", testing::surveyText({assigned("A1", 0, 0), shot("B", "Z", 0, 10, 0, 5, 5),
                                          shot("J", "", 0, 0, 0, 100, 200)}));
  // B has a FROM that is not in the file and J has none at all; both must get the same words. A1
  // is there so that the file also holds a station that could be given an elevation.
  for (const std::string& name : std::vector<std::string>{"B", "J"}) {
    r = run({"--format", "svx", "--elevation", name + "=7", dir.file("s.TRV")});
    EXPECT_EQ(r.status, kExportFailed) << name;
    EXPECT_EQ(r.out, "") << name;
    EXPECT_EQ(r.err, "travero-export: " + dir.file("s.TRV") + ": --elevation: station " + name +
                         " has no FROM station in the file; its elevation is reckoned from 0\n");
  }
}

// Numbers in the formats whose readers take no exponent are plain decimals.
TEST(ExportProgram, SvxAndPnezdWritePlainDecimals) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText({assigned("A1", 1e-05f, 1e+09f),
                                          reduced(shot("B", "A1", 0.0009f, 0.0009f, -4.3711e-05f,
                                                       1e-05f, 1e+09f))}));
  Outcome r = run({"--format", "svx", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk) << r.err;
  // The inclination is stored as -4.3711e-05 and must come out with the same digits and no
  // exponent.
  EXPECT_NE(r.out.find("\nA1 B 0.0009 0.0009 -0.000043711\n"), std::string::npos) << r.out;
  r = run({"--format", "pnezd", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk) << r.err;
  // The last elevation is worked out, not stored: 0.0009 * sin(-0.000043711 degrees) is about
  // -6.8661e-10, which has to be written out with all its zeros rather than rounded to 0.
  EXPECT_EQ(r.out, "A1,0.00001,1000000000,0,\r\nB,0.00001,1000000000,-0.00000000068661077,\r\n");
}

// A reading no survey can have: the Survex data (which are the readings)
// are refused in one line naming the station; the other formats, which
// draw the stored coordinates, warn and export.
TEST(ExportProgram, ImpossibleReadingsAreRefusedForSurvexAndWarnedOfElsewhere) {
  TemporaryDirectory dir;
  struct Case {
    // Passed through reduced() in the loop, so the file's record is made as for any other shot,
    // with the impossible reading in it.
    StationRecord shot;
    // The part of the message that both formats share; the loop adds the count of other stations
    // and, for csv, the note that it was exported all the same.
    std::string says;
  };
  const Case cases[] = {
      {shot("B", "A1", 10, 5e+37f, 0, 5, 5),
       "station B (record 2): a tape of 5e+37 feet is no reading a survey can have (a "
       "tape runs 0 to 100000 feet)"},
      {shot("B", "A1", 10, -3, 0, 5, 5),
       "station B (record 2): a tape of -3 feet is no reading a survey can have (a tape runs 0 "
       "to 100000 feet)"},
      {shot("B", "A1", 10, 20, 1e+30f, 5, 5),
       "station B (record 2): an inclination of 1e+30 degrees is no reading a survey can have (an "
       "inclination runs -90 to 90)"},
      {shot("B", "A1", 361, 20, 0, 5, 5),
       "station B (record 2): a compass of 361 degrees is no reading a survey can have (a bearing "
       "runs 0 to 360)"},
  };
  for (const Case& c : cases) {
    // C is impossible too, with a tape one foot over the limit. It makes the count "1 other
    // station" and shows that the first bad station in the file is the one named.
    dir.write("s.TRV", testing::surveyText({assigned("A1", 0, 0), reduced(c.shot),
                                            reduced(shot("C", "B", 0, 100001, 0, 6, 6))}));
    const std::string file = dir.file("s.TRV");
    Outcome r = run({"--format", "svx", file});
    // Survex data are refused whole, with nothing on standard output, rather than written without
    // the bad legs.
    EXPECT_EQ(r.status, kExportFailed) << c.says;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "travero-export: " + file + ": " + c.says + "; 1 other station has one too\n");
    r = run({"--format", "csv", file});
    EXPECT_EQ(r.status, kExportOk) << c.says;
    // C must be in the csv although its own tape is out of range: the warning drops no station.
    EXPECT_NE(r.out.find("\r\nC,B,"), std::string::npos);
    EXPECT_EQ(r.err, "travero-export: " + file + ": " + c.says +
                         "; 1 other station has one too; exported as the file has it\n");
  }
  // The bounds themselves are readings.
  dir.write("s.TRV",
            testing::surveyText({assigned("A1", 0, 0), reduced(shot("B", "A1", 360, 100000, -90)),
                                 reduced(shot("C", "B", 0, 0, 90))}));
  // The limits are inclusive: a compass of 360, a tape of 0 or 100000 and an inclination of -90 or
  // 90 pass without a word.
  Outcome r = run({"--format", "svx", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST(ExportProgram, NumberedPointsCarryTheNameInTheDescription) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kTraverse));
  Outcome r = run({"--format", "pnezd", "--number-points", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk) << r.err;
  EXPECT_EQ(r.err, "");
  // Points are numbered from 1 in the order of the file. The name goes in front of the remark with
  // a blank between, and the two are quoted as one field; C has no remark, so it gets neither
  // blank nor quotes.
  EXPECT_EQ(r.out,
            "1,1000,500,0,\"A1 start, by the gate\"\r\n"
            "2,1086.603,550,50,\"B first \"\"leg\"\"\"\r\n"
            "3,1086.603,570,50,C\r\n");
}

// An option that the format does not use has no effect, and says so on one
// line each, however often it was given.
TEST(ExportProgram, AnOptionTheFormatDoesNotUseIsSaidOnce) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kTraverse));
  const std::string file = dir.file("s.TRV");
  struct Case {
    // The format's name must stay at index 1, because the loop reads it there for the expected
    // text.
    std::vector<std::string> arguments;
    std::vector<std::string> unused;
  };
  // The unused options are listed in the order in which they were first given. --equate comes
  // twice in the first case and is expected once. The same option can be used by one format and
  // not by another: svx takes --equate, kml does not.
  const Case cases[] = {
      {{"--format", "csv", "--crs", "EPSG:2227", "--equate", "C=A1", "--equate", "B=A1",
        "--number-points"},
       {"--crs", "--equate", "--number-points"}},
      {{"--format", "svg", "--elevation", "A1=3", "--origin", "A1=40,-105"},
       {"--elevation", "--origin"}},
      {{"--format", "svx", "--equate", "C=A1", "--elevation", "A1=3"}, {}},
      {{"--format", "kml", "--origin", "A1=40,-105", "--declination", "3W", "--equate", "C=A1"},
       {"--equate"}},
      {{"--format", "dxf", "--declination", "3W", "--at", "A1=5,5"}, {"--declination"}},
      // The loops are every adjusted format's, and the report's; Survex
      // data carry the legs, for cavern to adjust.
      {{"--format", "svx", "--equate", "C=A1", "--adjust", "compass"}, {"--adjust"}},
      {{"--format", "csv", "--equate", "C=A1", "--adjust", "compass", "--date", "2024-05-12"},
       {"--date"}},
      {{"--format", "report", "--equate", "C=A1", "--date", "2024-05-12", "--number-points"},
       {"--number-points"}},
  };
  for (const Case& c : cases) {
    // A copy, as the cases are const and the survey's name has to be added at the end.
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(file);
    Outcome r = run(arguments);
    EXPECT_EQ(r.status, kExportOk) << c.arguments[1] << ": " << r.err;
    // Stays empty for the svx case that uses all its options, so there a warning of any kind fails
    // the test.
    std::string expected;
    for (const std::string& option : c.unused) {
      expected += "travero-export: " + option + " is not used by the " + c.arguments[1] +
                  " format, and has no effect\n";
    }
    EXPECT_EQ(r.err, expected) << c.arguments[1];
  }
}

// Control characters in names and remarks reach no reader of any format,
// nor the terminal through standard error: each is U+FFFD (\U+FFFD in
// DXF), whatever it was.
TEST(ExportProgram, NoControlCharacterLeavesInAnyFormat) {
  TemporaryDirectory dir;
  // Holds a whole sequence that sets a terminal's title, from ESC to BEL, with other control
  // characters around it. A hex escape takes in the hex digits that follow it, so do not put a
  // digit or a letter from a to f directly behind one.
  const std::string controls = "\a\x1B]0;title\x07\f\t\x7F";
  dir.write("s.TRV", testing::surveyText({assigned("A" + controls, 0, 0, "gate" + controls),
                                          shot("B", "A" + controls, 0, 10, 0, 10, 0, controls),
                                          shot("C", "Z" + controls, 0, 10, 0, 20, 0)}));
  // Goes through the format table, so a format added there is tested here without a change, and
  // must take --origin without failing.
  for (const ExportFormat& format : exportFormats()) {
    // A PDF is compressed bytes; the plat's tests read its texts back.
    if (format.name == "plat") continue;
    // --origin is given to all of them: those that need the globe use it, and the others warn and
    // still succeed. It names B because that station's name has no control character to pass on
    // the command line.
    Outcome r =
        run({"--format", std::string(format.name), "--origin", "B=40,-105", dir.file("s.TRV")});
    EXPECT_EQ(r.status, kExportOk) << format.name << ": " << r.err;
    for (const std::string* text : {&r.out, &r.err}) {
      for (char c : *text) {
        // The cast matters where char is signed: a byte of a UTF-8 character, such as 0xEF, would
        // be negative there and count as a control character. Line feed and carriage return are
        // let through because the formats end their lines with them.
        const bool control =
            (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r') || c == '\x7F';
        ASSERT_FALSE(control) << format.name << " wrote byte " << int(c) << " in:\n" << *text;
      }
    }
    // The bytes EF BF BD are U+FFFD in UTF-8. Looking for the mark shows that the characters were
    // replaced and not just left out.
    const std::string replaced = format.name == "dxf" ? "\\U+FFFD" : "\xEF\xBF\xBD";
    EXPECT_NE(r.out.find(replaced), std::string::npos) << format.name;
  }
  Outcome r = run({"--format", "csv", dir.file("s.TRV")});
  // One mark stands for each character: the bell and ESC give two in a row, the printable
  // "]0;title" is kept, and the next bell gives a third. What follows is not compared.
  EXPECT_NE(r.err.find("its FROM station Z\xEF\xBF\xBD\xEF\xBF\xBD]0;title\xEF\xBF\xBD"),
            std::string::npos)
      << r.err;
}

// A header and no station is a survey of no station: an empty document and
// a warning, not a failure.
TEST(ExportProgram, AFileOfNoStationGivesAnEmptyDocument) {
  TemporaryDirectory dir;
  dir.write("empty.TRV", testing::surveyText({}));
  Outcome r = run({"--format", "csv", dir.file("empty.TRV")});
  EXPECT_EQ(r.status, kExportOk);
  // The columns are still named, so a reader of the csv gets a valid table of no rows.
  EXPECT_EQ(r.out, "name,from,compass,tape,clino,north,east,elevation,remark\r\n");
  EXPECT_EQ(r.err, "travero-export: " + dir.file("empty.TRV") +
                       ": the file holds no station, so the document is empty\n");
  // No bytes at all is another case than a header without stations: there is no header to show
  // that this is a survey, so it fails with status 2 and writes nothing.
  dir.write("nothing.TRV", "");
  r = run({"--format", "csv", dir.file("nothing.TRV")});
  EXPECT_EQ(r.status, kExportFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "travero-export: " + dir.file("nothing.TRV") + ": is empty: it is no survey file\n");
}

// --help tells every option and the exit statuses and where the manual
// and reports go; --version the copyright and the licence. The first of
// them decides, and what follows it is not looked at.
TEST(ExportProgram, HelpAndVersion) {
  // The two outputs taken in this test are kept, because the table further down compares later
  // answers with them whole.
  Outcome help = run({"--help"});
  EXPECT_EQ(help.status, kExportOk);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(
      help.out.starts_with("Usage: travero-export [--format F] [-o OUT] [options] SURVEY.TRV"));
  for (const char* option :
       {"--format F", "-o OUT", "--elevation NAME=Z", "--crs EPSG:N", "--origin NAME=LAT,LON",
        "--equate A=B", "--number-points", "-h, --help", "--version"}) {
    // The line end and two blanks in front ask for the option at the start of its own line in the
    // list, not merely somewhere in the text.
    EXPECT_NE(help.out.find("\n  " + std::string(option)), std::string::npos) << option;
  }
  for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  "}) {
    EXPECT_NE(help.out.find(status), std::string::npos) << status;
  }
  EXPECT_NE(help.out.find("man travero-export"), std::string::npos);
  EXPECT_NE(help.out.find(kBugReportAddress.empty() ? "whoever provided this copy"
                                                    : std::string(kBugReportAddress)),
            std::string::npos);

  Outcome version = run({"--version"});
  EXPECT_EQ(version.status, kExportOk);
  // Compared whole, so the version text holds nothing before or after these three pieces.
  EXPECT_EQ(version.out, "travero-export " + std::string(kProgramVersion) + "\n" +
                             std::string(kCopyrightLine) + "\n" + std::string(kLicenceNotice));

  // In the last two cases what follows would be refused on its own, an unknown option or a second
  // --format with an unknown name, and must not be. No case needs a survey file to get its answer.
  const std::pair<std::vector<std::string>, std::string> firsts[] = {
      {{"-h"}, help.out},
      {{"--version", "--help"}, version.out},
      {{"--help", "--version"}, help.out},
      {{"--help", "--bogus", "s.TRV"}, help.out},
      {{"--format", "csv", "--version", "--format", "xls"}, version.out},
  };
  for (const auto& [arguments, answer] : firsts) {
    Outcome r = run(arguments);
    EXPECT_EQ(r.status, kExportOk) << arguments.front();
    EXPECT_EQ(r.out, answer) << arguments.front();
  }
  // The other way round the error comes first and wins: --help does not save a command line that
  // was already wrong before it.
  Outcome bogus = run({"--bogus", "--help"});
  EXPECT_EQ(bogus.status, kExportFailed);
  EXPECT_EQ(bogus.err, "travero-export: unknown option --bogus\n");
}

// Standard output that cannot be written fails every answer alike: the
// document, --help and --version each get the one line and exit 2.
TEST(ExportProgram, AStandardOutputThatFailsIsSaid) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kTraverse));
  const std::vector<std::vector<std::string>> runs = {
      {"--format", "csv", dir.file("s.TRV")}, {"--help"}, {"--version"}};
  for (const std::vector<std::string>& arguments : runs) {
    std::ostringstream out;
    // Set before the run, so the very first write to the stream already fails, without a full disk
    // or a closed pipe.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    // Calls runExport directly because the test needs to hand over a stream of its own, already
    // failed; run() takes the arguments alone and returns the texts.
    EXPECT_EQ(runExport(arguments, out, err), kExportFailed) << arguments.front();
    EXPECT_EQ(err.str(), "travero-export: cannot write to standard output\n") << arguments.front();
  }
}

// Moves on by one character after a match, not by the length of the piece, so overlapping matches
// count: "aa" is found twice in "aaa". This lets two lines share the line end that stands between
// them.
size_t count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// A second station assigned under a name already used is a station of its
// own, fixed where it was put: no format draws a shot to it. A shot TO A
// FROM the earlier A is a shot all the same.
TEST(ExportProgram, EveryAssignedStationIsFixedAndNoFormatDrawsAShotToIt) {
  TemporaryDirectory dir;
  // Four records, two of them shots: B from the first A, and the last A, also from the first. The
  // second A is assigned, 2000 ft away in north and in east, so a line wrongly drawn to it would
  // be a third one.
  dir.write("s.TRV", testing::surveyText({
                         assigned("A", 1000, 1000),
                         reduced(shot("B", "A", 90, 100, 0, 1000, 1100)),
                         assigned("A", 3000, 3000, "the same name again"),
                         reduced(shot("A", "A", 0, 50, 0, 1050, 1000)),
                     }));
  struct Case {
    const char* format;
    std::string line;  // what a shot is drawn as
  };
  // For svx the pattern takes lines that begin with A, which are the legs from the first A; the
  // *fix lines begin otherwise and do not count.
  const Case cases[] = {
      {"dxf", "\n  0\nLINE\n"}, {"svg", "<line "}, {"geojson", "\"LineString\""},
      {"kml", "<LineString>"},  {"svx", "\nA "},  // a leg from the first A
  };
  for (const Case& c : cases) {
    Outcome r = run({"--format", c.format, "--origin", "A=45,-122", dir.file("s.TRV")});
    EXPECT_EQ(r.status, kExportOk) << c.format << r.err;
    // Two, one for each shot. Three would mean the second assigned A was drawn as shot, and one
    // that the last A was taken for an assigned station because it is its own namesake's FROM.
    EXPECT_EQ(count(r.out, c.line), 2u) << c.format;
  }
  Outcome r = run({"--format", "svx", dir.file("s.TRV")});
  EXPECT_NE(r.out.find("*fix A 304.8000 304.8000 0.0000\n"), std::string::npos) << r.out;
  // A name used again gets a number, since a name in Survex data stands for one point: the second
  // A becomes A_2. Left as A, its *fix at 3000 ft, 914.4 m, would contradict the first at 304.8 m.
  EXPECT_NE(r.out.find("*fix A_2 914.4000 914.4000 0.0000 ; the same name again\n"),
            std::string::npos)
      << r.out;
  // The leg runs from the first A to the third, with the tape of 50 and a compass and inclination
  // of 0.
  EXPECT_NE(r.out.find("\nA A_3 50 0 0\n"), std::string::npos) << r.out;
  // An assigned station has a tape of 0, so a leg drawn to it by mistake would read "A_2 0".
  EXPECT_EQ(r.out.find(" A_2 0 "), std::string::npos) << r.out;
}

// --at moves the survey in double precision: the station stands exactly
// where it says, and the others keep their offsets from it, in every
// format.
TEST(ExportProgram, AtMovesEveryFormatsCoordinatesInDoublePrecision) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kTraverse));  // A1 at 1000, 500; C at 1086.603, 570
  struct Case {
    const char* format;
    std::vector<std::string> pieces;
  };
  // C keeps its offset of 86.603 north and 70 east from A1: 2110000.25 + 86.603 = 2110086.853 and
  // 5990000.75 + 70 = 5990070.75. The drawings put east first, as x. In the svg the north is
  // negative because y grows downwards there. The Survex *fix is the same point in metres:
  // 5990000.75 * 0.3048 = 1825752.2286.
  const Case cases[] = {
      {"csv",
       {"\r\nA1,A1,0,0,0,2110000.25,5990000.75,", "\r\nC,B,90,20,0,2110086.853,5990070.75,"}},
      {"pnezd", {"A1,2110000.25,5990000.75,", "\r\nC,2110086.853,5990070.75,"}},
      {"svx", {"*fix A1 1825752.2286 643128.0762 0.0000"}},  // in metres
      {"dxf", {"\n 10\n5990070.75\n 20\n2110086.853\n"}},
      {"svg", {"cx=\"5990070.75\" cy=\"-2110086.853\""}},
  };
  for (const Case& c : cases) {
    // --at is given without --crs here, which is allowed for formats that do not need the globe.
    Outcome r = run({"--format", c.format, "--at", "A1=2110000.25,5990000.75", dir.file("s.TRV")});
    EXPECT_EQ(r.status, kExportOk) << c.format << r.err;
    // The warning of coordinates too large for the file must not appear: it is about the
    // coordinates as stored, and these are small.
    EXPECT_EQ(r.err, "") << c.format;
    for (const std::string& piece : c.pieces) {
      EXPECT_NE(r.out.find(piece), std::string::npos) << c.format << ": " << piece;
    }
  }
}

// Coordinates of state plane size typed into the program: one warning, with
// what the file's digits keep there: whole feet up to 10 000 000, tens of
// feet beyond.
TEST(ExportProgram, WarnsOnceOfCoordinatesTooLargeForTheFile) {
  TemporaryDirectory dir;
  const std::string advice =
      ": compute the survey on small local coordinates and place it with --at NAME=N,E\n";
  struct Case {
    std::vector<StationRecord> rows;
    std::string err;  // after the file's name
  };
  // The largest north or east decides, whatever its sign: 5990212 lies below 10 000 000, so the
  // step is 1 foot and the error up to half of it; -12345670 lies beyond, so 10 feet and 5. A
  // reach of exactly 1 000 000 gives no warning. The first case has three large stations and still
  // expects one line.
  const std::vector<Case> cases = {
      {{assigned("SP1", 2110000, 5990000),
        reduced(shot("SP2", "SP1", 45, 300, 0, 2110212, 5990212)),
        assigned("SP3", 2110000, -5990000)},
       ": north and east reach 5990212 feet, where the file's seven digits keep them only to "
       "the nearest foot, each up to half a foot off" +
           advice},
      {{assigned("SP1", 1e6, -12345670)},
       ": north and east reach 12345670 feet, where the file's seven digits keep them only to "
       "the nearest 10 feet, each up to 5 feet off" +
           advice},
      {{assigned("SP1", 1e6, -1e6)}, ""},
  };
  for (const Case& c : cases) {
    dir.write("s.TRV", testing::surveyText(c.rows));
    Outcome r = run({"--format", "csv", dir.file("s.TRV")});
    EXPECT_EQ(r.status, kExportOk);
    // An empty text means that standard error must be empty too, not that it is left unchecked.
    EXPECT_EQ(r.err, c.err.empty() ? "" : "travero-export: " + dir.file("s.TRV") + c.err);
  }
}

// On the globe: a plan whose north is the compass's is told, turned only
// as --declination says and where it can be turned once; a station farther
// than any survey reaches is refused.
TEST(ExportProgram, TheGlobeTakesTheDeclinationOnceAndRefusesWhatNoSurveyReaches) {
  TemporaryDirectory dir;
  // Three surveys: mag was reduced with no declination, so its north is the compass's; true was
  // reduced with one; far has a station out of reach.
  dir.write("mag.TRV", testing::surveyText(kTraverse));
  SurveyHeader header{"prefix", {}};
  // Has the opposite sign of a chart: the program's own -10.5 is what --declination calls 10.5E.
  // Header and shots get the same value, since the refusal to turn twice reads it as what the
  // shots were reduced with.
  header.settings.declination = -10.5;
  dir.write("true.TRV", testing::surveyText(traverse(-10.5f), header));
  // B lies 3 000 000 ft from Z, three times the limit of 1 000 000. The case places Z and not the
  // first station, so the message must name the station that --origin gave.
  dir.write("far.TRV", testing::surveyText({assigned("A1", 0, 0), assigned("Z", 0, 0),
                                            reduced(shot("B", "Z", 0, 3e6, 0, 3e6, 0))}));
  const std::string mag = dir.file("mag.TRV");
  const std::string tru = dir.file("true.TRV");
  const std::string far = dir.file("far.TRV");
  const std::string compass =
      "the shots were reduced with a declination of 0, so the plan's north is the compass's; it "
      "is taken as ";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  // The north that the plan is taken to have depends on how it is placed: true north with
  // --origin, grid north with --crs. With --declination, or with shots already reduced under one,
  // there is nothing left to tell. With --crs a turn also needs --at, which gives the point to
  // turn about.
  const Case cases[] = {
      {{"--origin", "A1=45,-122", mag},
       kExportOk,
       mag + ": " + compass + "true north: give --declination (as 10.5E or 3W) to turn it"},
      {{"--crs", "EPSG:2227", mag},
       kExportOk,
       mag + ": " + compass + "grid north: give --declination (as 10.5E or 3W) to turn it"},
      {{"--origin", "A1=45,-122", "--declination", "10.5E", mag}, kExportOk, ""},
      {{"--crs", "EPSG:2227", "--at", "A1=2110000,5990000", "--declination", "3W", mag},
       kExportOk,
       ""},
      {{"--origin", "A1=45,-122", tru}, kExportOk, ""},
      {{"--origin", "A1=45,-122", "--declination", "10.5E", tru},
       kExportFailed,
       tru + ": --declination: the shots were reduced with a declination of -10.5, so the plan "
             "is turned already; it would be turned twice"},
      {{"--crs", "EPSG:2227", "--declination", "3W", mag},
       kExportFailed,
       "--declination with --crs turns the plan about the station that --at places: give --at "
       "NAME=N,E"},
      {{"--origin", "Z=45,-122", far},
       kExportFailed,
       far + ": station B lies 3000000 feet from station Z, farther than a survey reaches "
             "(1000000 feet), so it is not placed on the globe"},
  };
  for (const Case& c : cases) {
    // geojson needs the globe, so placing and turning are really carried out; a format that
    // ignores these options would only say so.
    std::vector<std::string> arguments = {"--format", "geojson"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Outcome r = run(arguments);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err.empty() ? "" : "travero-export: " + c.err + "\n");
    // A document comes out exactly when the run succeeds: a warning does not hold it back, and a
    // refusal leaves nothing half written.
    EXPECT_EQ(r.out.empty(), c.status != kExportOk) << c.err;
  }
}

// A loop of three courses that misses by 1 ft north and 1 ft east.
std::vector<StationRecord> smallLoop() {
  // The numbers of a leg are its north and east. From A at 0, 0 the chain goes to B at 100, 0, to
  // C at 100, 100 and to A2 at 100 - 99 = 1 and 100 - 101 = -1. A2 stands for A measured again, so
  // --equate A=A2 closes the loop.
  return testing::SurveyBuilder()
      .fix("A", 0, 0)
      .leg("B", "A", 100, 0)
      .leg("C", "B", 0, 100)
      .leg("A2", "C", -99, -101)
      .rows;
}

// What no rule can close or adjust is refused in one line, exit 2, and no
// output file is made.
TEST(ExportProgram, RefusesLoopsItCannotCloseOrAdjust) {
  TemporaryDirectory dir;
  const std::vector<StationRecord> loop = smallLoop();
  dir.write("loop.TRV", testing::surveyText(loop, SurveyHeader{"", {}}));
  std::vector<StationRecord> broken = loop;
  // X hangs on a station that the file does not hold, while Y and Z are each other's FROM. A walk
  // back along the FROM names ends nowhere for the first and would never end for the others unless
  // the circle is noticed.
  broken.push_back(shot("X", "Nowhere", 0, 10, 0, 5, 5));
  broken.push_back(shot("Y", "Z", 0, 10, 0, 5, 5));
  broken.push_back(shot("Z", "Y", 0, 10, 0, 5, 5));
  dir.write("broken.TRV", testing::surveyText(broken, SurveyHeader{"", {}}));
  // Two known points 10 ft apart in north, and no course that runs north.
  const std::vector<StationRecord> eastWest = testing::SurveyBuilder()
                                                  .fix("K1", 0, 0)
                                                  .fix("K2", 10, 510)
                                                  .leg("P", "K1", 0, 300)
                                                  .leg("K2b", "P", 0, 200)
                                                  .rows;
  // The chain puts K2b at 0, 500, while K2 is fixed at 10, 510, so K2=K2b misses by 10 ft in north
  // with no northward course to take it. K2=K1 joins two fixed points without a course, and misses
  // by the root of 10 * 10 + 510 * 510, which is 510.10.
  dir.write("ew.TRV", testing::surveyText(eastWest, SurveyHeader{"", {}}));
  // The program rule reduces the readings again, and no reading of 90
  // degrees gives a north of exactly 0 in single precision; one of 0 gives
  // an east of 0.
  const std::vector<StationRecord> northSouth =
      testing::SurveyBuilder().fix("K1", 0, 0).leg("P", "K1", 300, 0).leg("K1b", "P", 200, 0).rows;
  dir.write("ns.TRV", testing::surveyText(northSouth, SurveyHeader{"", {}}));
  const std::string l = dir.file("loop.TRV");
  const std::string b = dir.file("broken.TRV");
  const std::string e = dir.file("ew.TRV");
  const std::string n = dir.file("ns.TRV");
  const std::string out = dir.file("out.csv");
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // The two refusals of a second loop carry no file name: the options alone decide them, without
  // the survey being looked at. The others depend on the stations and so name the file first.
  const Case cases[] = {
      {{"--equate", "A=Q", "--adjust", "compass", l}, l + ": --equate: no station Q in the file"},
      {{"--equate", "A=X", "--adjust", "compass", b},
       b + ": --equate A=X: the FROM chain of X ends at station X, whose FROM station Nowhere is "
           "not in the file"},
      {{"--equate", "Y=A", "--format", "report", b},
       b + ": --equate Y=A: the FROM chain of Y runs round in a circle through station Y and "
           "reaches no assigned station"},
      {{"--equate", "A=A2", "--equate", "B=C", "--adjust", "transit", l},
       "--adjust transit adjusts one loop, not 2 (--adjust compass adjusts them all at once)"},
      {{"--equate", "A=A2", "--equate", "B=C", "--adjust", "program", l},
       "--adjust program adjusts one loop, not 2 (--adjust compass adjusts them all at once)"},
      {{"--equate", "K2=K1", "--adjust", "compass", e},
       e + ": --adjust compass: --equate K2=K1 has no course of any length to spread its "
           "misclosure of 510.10 ft over"},
      {{"--equate", "K2=K2b", "--adjust", "transit", e},
       e + ": --adjust transit: no course of --equate K2=K2b runs north or south, so its north "
           "misclosure of 10.00 ft has nothing to go on"},
      {{"--equate", "K1=K1b", "--adjust", "program", n},
       n + ": --adjust program: the shots all run north-south, so the compass cannot explain the "
           "north-south misclosure of --equate K1=K1b"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    // A case without --format is written to out.csv, whose extension names the format; the report
    // case names its own and goes to standard output. The pair is put in before the last argument,
    // so the survey stays last.
    if (std::find(arguments.begin(), arguments.end(), "--format") == arguments.end()) {
      arguments.insert(arguments.end() - 1, {"-o", out});
    }
    Outcome r = run(arguments);
    EXPECT_EQ(r.status, kExportFailed) << c.err;
    EXPECT_EQ(r.err, "travero-export: " + c.err + "\n");
    EXPECT_EQ(r.out, "");
  }
  // Only the four surveys are left: out.csv was not made by any of the refusals.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"broken.TRV", "ew.TRV", "loop.TRV", "ns.TRV"}));
  // The Survex data close no loop themselves: cavern closes the *equate,
  // whatever the pair's chains reach.
  Outcome svx = run({"--format", "svx", "--equate", "A=X", b});
  // The same pair in the same file is refused for the compass rule above. Here no rule is asked
  // for and the pair is just passed on. The missing FROM still brings a warning, so standard error
  // is not expected to be empty.
  EXPECT_EQ(svx.status, kExportOk) << svx.err;
  EXPECT_NE(svx.out.find("*equate A X"), std::string::npos) << svx.out;
}

// The last line of a CSV document, without its line end.
std::string lastLine(const std::string& csv) {
  // Takes off the final CR LF first, or the search from the end would find that one and return
  // nothing. Needs at least two lines, the column names and a station: with a single line there is
  // no line end left to find.
  const std::string body = csv.substr(0, csv.size() - 2);
  return body.substr(body.rfind("\r\n") + 2);
}

// Every format but .svx carries the adjusted coordinates; .svx carries the
// legs, for cavern to adjust, and is the same with any rule.
TEST(ExportProgram, AdjustsEveryFormatButSurvexData) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(smallLoop(), SurveyHeader{"", {}}));
  const std::string s = dir.file("s.TRV");
  // Run without a rule, as the text that the runs with one are compared with. Only the output is
  // compared, since --adjust brings a warning that it is not used.
  const Outcome svx = run({"--format", "svx", "--equate", "A=A2", s});
  ASSERT_EQ(svx.status, kExportOk) << svx.err;
  // geojson and kml need a place on the globe, the others do not. The format's name stands at
  // index 1, where the message of a failure reads it.
  const std::vector<std::vector<std::string>> formats = {
      {"--format", "csv"},
      {"--format", "pnezd"},
      {"--format", "dxf"},
      {"--format", "svg"},
      {"--format", "geojson", "--origin", "A=40,-105"},
      {"--format", "kml", "--origin", "A=40,-105"}};
  for (const char* rule : {"compass", "transit", "program"}) {
    Outcome r = run({"--format", "svx", "--equate", "A=A2", "--adjust", rule, s});
    EXPECT_EQ(r.status, kExportOk) << r.err;
    EXPECT_EQ(r.out, svx.out) << rule;
    // Taken by value, so what is added for one rule is gone again for the next.
    for (std::vector<std::string> arguments : formats) {
      // The survey goes in last, which the insertion before the last argument further down relies
      // on.
      arguments.insert(arguments.end(), {"--equate", "A=A2", s});
      // Must run before the rule is added to the same arguments, as it gives the document to
      // differ from.
      const Outcome unadjusted = run(arguments);
      arguments.insert(arguments.end() - 1, {"--adjust", rule});
      r = run(arguments);
      EXPECT_EQ(r.status, kExportOk) << r.err;
      EXPECT_NE(r.out, unadjusted.out) << arguments[1] << " " << rule;
    }
    // A2 (clino, north, east, elevation, remark) lands on A: exactly, but
    // for what the program's own spread leaves in single precision of
    // deltas reduced again from the readings (compass 225.5729 gives none
    // exact).
    r = run({"--format", "csv", "--equate", "A=A2", "--adjust", rule, s});
    const std::string last = lastLine(r.out);
    // The fields at the end are clino, north, east, elevation and an empty remark. For compass and
    // transit A2 must land on A at 0, 0 to the last digit.
    if (std::string_view(rule) != "program") {
      EXPECT_TRUE(last.ends_with(",0,0,0,0,")) << rule << "\n" << r.out;
    } else {
      std::vector<std::string> fields;
      // Splits at each comma. As the line ends in one, the last round starts at the end of the
      // text and adds an empty ninth field, the remark. Quotes are not handled, which is enough
      // here because no field of this survey holds a comma.
      for (size_t at = 0; at != std::string::npos;) {
        const size_t comma = last.find(',', at);
        fields.push_back(last.substr(at, comma == std::string::npos ? comma : comma - at));
        at = comma == std::string::npos ? comma : comma + 1;
      }
      // Stops before fields 5 and 6, north and east, are read if the line has another shape than
      // the header's nine columns.
      ASSERT_EQ(fields.size(), 9u) << last;
      // In feet, and next to a miss of 1 ft before the adjustment, so a rule that did nothing
      // would fail clearly.
      EXPECT_LT(std::fabs(std::stod(fields[5])), 1e-6) << last;
      EXPECT_LT(std::fabs(std::stod(fields[6])), 1e-6) << last;
      EXPECT_TRUE(last.ends_with(",0,")) << last;
    }
  }
  // With none, the file's own coordinates.
  const Outcome csv = run({"--format", "csv", "--equate", "A=A2", s});
  // The miss itself, 1 in north and -1 in east: --equate alone names the loop and moves nothing
  // until a rule is asked for.
  EXPECT_TRUE(lastLine(csv.out).ends_with(",0,1,-1,0,")) << csv.out;
}

}  // namespace
}  // namespace travero
