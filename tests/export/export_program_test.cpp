#include "export/export_program.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/program_identity.h"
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

TEST(ExportProgram, HelpAndVersion) {
  Outcome r = run({"--help"});
  EXPECT_EQ(r.status, kExportOk);
  EXPECT_TRUE(
      r.out.starts_with("Usage: travero-export [--format F] [-o OUT] [options] SURVEY.TRV"));
  r = run({"--version"});
  EXPECT_EQ(r.status, kExportOk);
  EXPECT_EQ(r.out, "travero-export " + std::string(kProgramVersion) + "\n");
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

namespace travero {
namespace {

using testing::SurveyBuilder;

// What no rule can close or adjust is refused in one line, exit 2, and no
// output file is made.
TEST(ExportProgram, RefusesLoopsItCannotCloseOrAdjust) {
  TemporaryDirectory dir;
  const std::vector<StationRecord> loop = SurveyBuilder()
                                              .fix("A", 0, 0)
                                              .leg("B", "A", 100, 0)
                                              .leg("C", "B", 0, 100)
                                              .leg("A2", "C", -99, -101)
                                              .rows;
  dir.write("loop.TRV", testing::surveyText(loop, SurveyHeader{"", {}}));
  std::vector<StationRecord> broken = loop;
  broken.push_back(shot("X", "Nowhere", 0, 10, 0, 5, 5));
  broken.push_back(shot("Y", "Z", 0, 10, 0, 5, 5));
  broken.push_back(shot("Z", "Y", 0, 10, 0, 5, 5));
  dir.write("broken.TRV", testing::surveyText(broken, SurveyHeader{"", {}}));
  // Two known points 10 ft apart in north, and no course that runs north.
  const std::vector<StationRecord> eastWest = SurveyBuilder()
                                                  .fix("K1", 0, 0)
                                                  .fix("K2", 10, 510)
                                                  .leg("P", "K1", 0, 300)
                                                  .leg("K2b", "P", 0, 200)
                                                  .rows;
  dir.write("ew.TRV", testing::surveyText(eastWest, SurveyHeader{"", {}}));
  const std::string l = dir.file("loop.TRV");
  const std::string b = dir.file("broken.TRV");
  const std::string e = dir.file("ew.TRV");
  const std::string out = dir.file("out.csv");
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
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
      {{"--equate", "K1=K2b", "--adjust", "program", e},
       e + ": --adjust program: the shots all run east-west, so the compass cannot explain the "
           "east-west misclosure of --equate K1=K2b"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    if (std::find(arguments.begin(), arguments.end(), "--format") == arguments.end()) {
      arguments.insert(arguments.end() - 1, {"-o", out});
    }
    Outcome r = run(arguments);
    EXPECT_EQ(r.status, kExportFailed) << c.err;
    EXPECT_EQ(r.err, "travero-export: " + c.err + "\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"broken.TRV", "ew.TRV", "loop.TRV"}));
}

// The last line of a CSV document, without its line end.
std::string lastLine(const std::string& csv) {
  const std::string body = csv.substr(0, csv.size() - 2);
  return body.substr(body.rfind("\r\n") + 2);
}

// Every format but .svx carries the adjusted coordinates; .svx carries the
// legs, for cavern to adjust, and is the same with any rule.
TEST(ExportProgram, AdjustsEveryFormatButSurvexData) {
  TemporaryDirectory dir;
  const std::vector<StationRecord> loop = SurveyBuilder()
                                              .fix("A", 0, 0)
                                              .leg("B", "A", 100, 0)
                                              .leg("C", "B", 0, 100)
                                              .leg("A2", "C", -99, -101)
                                              .rows;
  dir.write("s.TRV", testing::surveyText(loop, SurveyHeader{"", {}}));
  const std::string s = dir.file("s.TRV");
  const Outcome svx = run({"--format", "svx", "--equate", "A=A2", s});
  ASSERT_EQ(svx.status, kExportOk) << svx.err;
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
    for (std::vector<std::string> arguments : formats) {
      arguments.insert(arguments.end(), {"--equate", "A=A2", s});
      const Outcome unadjusted = run(arguments);
      arguments.insert(arguments.end() - 1, {"--adjust", rule});
      r = run(arguments);
      EXPECT_EQ(r.status, kExportOk) << r.err;
      EXPECT_NE(r.out, unadjusted.out) << arguments[1] << " " << rule;
    }
    // A2 (clino, north, east, elevation, remark) lands on A.
    r = run({"--format", "csv", "--equate", "A=A2", "--adjust", rule, s});
    EXPECT_TRUE(lastLine(r.out).ends_with(",0,0,0,0,")) << rule << "\n" << r.out;
  }
  // With none, the file's own coordinates.
  const Outcome csv = run({"--format", "csv", "--equate", "A=A2", s});
  EXPECT_TRUE(lastLine(csv.out).ends_with(",0,1,-1,0,")) << csv.out;
}

}  // namespace
}  // namespace travero
