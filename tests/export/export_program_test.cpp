#include "export/export_program.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/program_identity.h"
#include "export/formats/format_table.h"
#include "export_fixture.h"

namespace travero {
namespace {

using testing::assigned;
using testing::Outcome;
using testing::run;
using testing::shot;
using testing::TemporaryDirectory;

const std::vector<StationRecord> kTraverse = {
    assigned("A1", 1000, 500, "start, by the gate"),
    shot("B", "A1", 30, 100, 30, 1086.603, 550, "first \"leg\""),
    shot("C", "B", 90, 20, 0, 1086.603, 570),
};

TEST(ExportProgram, WritesCsvWithEveryValue) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kTraverse));
  Outcome r = run({"--format", "csv", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "name,from,compass,tape,clino,north,east,elevation,remark\r\n"
            "A1,A1,0,0,0,1000,500,0,\"start, by the gate\"\r\n"
            "B,A1,30,100,30,1086.603,550,50,\"first \"\"leg\"\"\"\r\n"
            "C,B,90,20,0,1086.603,570,50,\r\n");
}

TEST(ExportProgram, WritesPnezdAndSvx) {
  TemporaryDirectory dir;
  SurveyHeader header{"prefix", {}};
  header.settings.declination = 2.5;
  dir.write("s.TRV", testing::surveyText(kTraverse, header));
  Outcome r = run({"--format=pnezd", "--elevation", "A1=10", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk);
  EXPECT_EQ(r.out,
            "A1,1000,500,10,\"start, by the gate\"\r\n"
            "B,1086.603,550,60,\"first \"\"leg\"\"\"\r\n"
            "C,1086.603,570,60,\r\n");
  r = run({"--format=svx", "--equate", "C=A1", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk);
  EXPECT_EQ(r.out, "; s.TRV, exported by travero-export " + std::string(kProgramVersion) +
                       "\n"
                       "; Tapes in feet of 0.3048 m; each bearing is the compass reading less "
                       "the file's\n"
                       "; declination of 2.5 degrees, as the program reduced it.\n"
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
  ASSERT_NE(third, std::string::npos);
  dir.write("cut.TRV", text.substr(0, third + 8));
  Outcome r = run({"-o", dir.file("cut.csv"), dir.file("cut.TRV")});
  EXPECT_EQ(r.status, kExportDamagedInput);
  EXPECT_EQ(r.err, "travero-export: " + dir.file("cut.TRV") +
                       ": the file ended inside record 3, which was dropped\n");
  std::string csv = dir.read("cut.csv");
  EXPECT_NE(csv.find("\r\nB,A1,"), std::string::npos);
  EXPECT_EQ(csv.find("\r\nC,"), std::string::npos);

  dir.write("header.TRV", text.substr(0, 40));
  r = run({"--format", "csv", dir.file("header.TRV")});
  EXPECT_EQ(r.status, kExportDamagedInput);
  EXPECT_EQ(r.out, "name,from,compass,tape,clino,north,east,elevation,remark\r\n");
  EXPECT_NE(r.err.find("ended inside its header"), std::string::npos);

  // A station an option names, lost with the cut: the one line says so.
  r = run({"--format", "geojson", "--origin", "A1=40,-105", dir.file("header.TRV")});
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
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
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
  EXPECT_EQ(dir.names(), std::vector<std::string>{"s.TRV"});
}

TEST(ExportProgram, ReplacesAnOldFileWholeAndLeavesNoTemporaryFile) {
  TemporaryDirectory dir;
  dir.write("s.TRV", testing::surveyText(kTraverse));
  dir.write("plan.svg", "old");
  Outcome r = run({"-o", dir.file("plan.svg"), dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(dir.read("plan.svg").starts_with("<?xml"));
  EXPECT_TRUE(dir.read("plan.svg").ends_with("</svg>\n"));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"plan.svg", "s.TRV"}));
}

TEST(ExportProgram, WarnsOfAFromThatIsMissingAndStillExportsEverything) {
  TemporaryDirectory dir;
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
  r = run({"--format", "svx", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk);
  EXPECT_EQ(r.err, "travero-export: " + dir.file("s.TRV") +
                       ": station J (record 1): it has no FROM station, so its elevation is "
                       "reckoned from 0\n");
  EXPECT_NE(r.out.find("; J has no FROM station: fixed where the file has it\n"
                       "*fix J 60.9600 30.4800 0.0000\n"),
            std::string::npos)
      << r.out;

  // Neither is given an elevation: theirs is reckoned from 0, not given.
  dir.write("s.TRV", testing::surveyText({assigned("A1", 0, 0), shot("B", "Z", 0, 10, 0, 5, 5),
                                          shot("J", "", 0, 0, 0, 100, 200)}));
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
  dir.write("s.TRV",
            testing::surveyText({assigned("A1", 1e-05f, 1e+09f),
                                 shot("B", "A1", 0.0009f, 0.0009f, -4.3711e-05f, 1e-05f, 1e+09f)}));
  Outcome r = run({"--format", "svx", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk) << r.err;
  EXPECT_NE(r.out.find("\nA1 B 0.0009 0.0009 -0.000043711\n"), std::string::npos) << r.out;
  r = run({"--format", "pnezd", dir.file("s.TRV")});
  EXPECT_EQ(r.status, kExportOk) << r.err;
  EXPECT_EQ(r.out, "A1,0.00001,1000000000,0,\r\nB,0.00001,1000000000,-0.00000000068661077,\r\n");
}

// A reading no survey can have: the Survex data (which are the readings)
// are refused in one line naming the station; the other formats, which
// draw the stored coordinates, warn and export.
TEST(ExportProgram, ImpossibleReadingsAreRefusedForSurvexAndWarnedOfElsewhere) {
  TemporaryDirectory dir;
  struct Case {
    StationRecord shot;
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
    dir.write("s.TRV", testing::surveyText(
                           {assigned("A1", 0, 0), c.shot, shot("C", "B", 0, 100001, 0, 6, 6)}));
    const std::string file = dir.file("s.TRV");
    Outcome r = run({"--format", "svx", file});
    EXPECT_EQ(r.status, kExportFailed) << c.says;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "travero-export: " + file + ": " + c.says + "; 1 other station has one too\n");
    r = run({"--format", "csv", file});
    EXPECT_EQ(r.status, kExportOk) << c.says;
    EXPECT_NE(r.out.find("\r\nC,B,"), std::string::npos);
    EXPECT_EQ(r.err, "travero-export: " + file + ": " + c.says +
                         "; 1 other station has one too; exported as the file has it\n");
  }
  // The bounds themselves are readings.
  dir.write("s.TRV", testing::surveyText({assigned("A1", 0, 0), shot("B", "A1", 360, 100000, -90),
                                          shot("C", "B", 0, 0, 90)}));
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
    std::vector<std::string> arguments;
    std::vector<std::string> unused;
  };
  const Case cases[] = {
      {{"--format", "csv", "--crs", "EPSG:2227", "--equate", "C=A1", "--equate", "B=A1",
        "--number-points"},
       {"--crs", "--equate", "--number-points"}},
      {{"--format", "svg", "--elevation", "A1=3", "--origin", "A1=40,-105"},
       {"--elevation", "--origin"}},
      {{"--format", "svx", "--equate", "C=A1", "--elevation", "A1=3"}, {}},
      {{"--format", "kml", "--origin", "A1=40,-105", "--equate", "C=A1"}, {"--equate"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(file);
    Outcome r = run(arguments);
    EXPECT_EQ(r.status, kExportOk) << c.arguments[1] << ": " << r.err;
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
  const std::string controls = "\a\x1B]0;title\x07\f\t\x7F";
  dir.write("s.TRV", testing::surveyText({assigned("A" + controls, 0, 0, "gate" + controls),
                                          shot("B", "A" + controls, 0, 10, 0, 10, 0, controls),
                                          shot("C", "Z" + controls, 0, 10, 0, 20, 0)}));
  for (const ExportFormat& format : exportFormats()) {
    Outcome r =
        run({"--format", std::string(format.name), "--origin", "B=40,-105", dir.file("s.TRV")});
    EXPECT_EQ(r.status, kExportOk) << format.name << ": " << r.err;
    for (const std::string* text : {&r.out, &r.err}) {
      for (char c : *text) {
        const bool control =
            (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r') || c == '\x7F';
        ASSERT_FALSE(control) << format.name << " wrote byte " << int(c) << " in:\n" << *text;
      }
    }
    const std::string replaced = format.name == "dxf" ? "\\U+FFFD" : "\xEF\xBF\xBD";
    EXPECT_NE(r.out.find(replaced), std::string::npos) << format.name;
  }
  Outcome r = run({"--format", "csv", dir.file("s.TRV")});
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
  EXPECT_EQ(r.out, "name,from,compass,tape,clino,north,east,elevation,remark\r\n");
  EXPECT_EQ(r.err, "travero-export: " + dir.file("empty.TRV") +
                       ": the file holds no station, so the document is empty\n");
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
  Outcome help = run({"--help"});
  EXPECT_EQ(help.status, kExportOk);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(
      help.out.starts_with("Usage: travero-export [--format F] [-o OUT] [options] SURVEY.TRV"));
  for (const char* option :
       {"--format F", "-o OUT", "--elevation NAME=Z", "--crs EPSG:N", "--origin NAME=LAT,LON",
        "--equate A=B", "--number-points", "-h, --help", "--version"}) {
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
  EXPECT_EQ(version.out, "travero-export " + std::string(kProgramVersion) + "\n" +
                             std::string(kCopyrightLine) + "\n" + std::string(kLicenceNotice));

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
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    EXPECT_EQ(runExport(arguments, out, err), kExportFailed) << arguments.front();
    EXPECT_EQ(err.str(), "travero-export: cannot write to standard output\n") << arguments.front();
  }
}

}  // namespace
}  // namespace travero
