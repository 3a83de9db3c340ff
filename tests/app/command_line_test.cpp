// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "core/program_identity.h"

namespace travero {
namespace {

// Each row gives the arguments after the program's name, the action expected and the text held to
// be at fault. Only the first argument counts: {"x", "--help"} is unknown because of "x", though
// help follows. No argument at all means run, while one empty argument is unknown with an empty
// offending text, so the action has to be checked as well as the text.
TEST(CommandLineTest, TheFirstArgumentDecides) {
  struct Case {
    std::vector<std::string> arguments;
    CommandLineAction action;
    std::string offending;
  };
  const Case cases[] = {
      {{}, CommandLineAction::kRun, ""},
      {{"--help"}, CommandLineAction::kHelp, ""},
      {{"-h"}, CommandLineAction::kHelp, ""},
      {{"--version"}, CommandLineAction::kVersion, ""},
      {{"--HELP"}, CommandLineAction::kUnknown, "--HELP"},
      {{"-help"}, CommandLineAction::kUnknown, "-help"},
      {{"-v"}, CommandLineAction::kUnknown, "-v"},
      {{"survey.TRV"}, CommandLineAction::kUnknown, "survey.TRV"},
      {{""}, CommandLineAction::kUnknown, ""},
      // An answer answers whatever follows it, as GNU tools do.
      {{"--help", "--version"}, CommandLineAction::kHelp, ""},
      {{"--version", "--help"}, CommandLineAction::kVersion, ""},
      {{"--version", "x"}, CommandLineAction::kVersion, ""},
      {{"-h", "--bogus"}, CommandLineAction::kHelp, ""},
      {{"x", "--help"}, CommandLineAction::kUnknown, "x"},
      {{"--bogus", "--version"}, CommandLineAction::kUnknown, "--bogus"},
  };
  for (const Case& c : cases) {
    // The row without arguments has no element 0 to read, so it gets a label of its own.
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    ParsedCommandLine parsed = parseCommandLine(c.arguments);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.offending, c.offending);
  }
}

// Runs handleCommandLine on string streams and replaces whatever `out` and `err` held, so one pair
// of strings can serve several calls. The array has no null pointer after its last argument: its
// end is known only from the count passed. An empty result means that the program is to go on and
// run; a number is the status to exit with.
std::optional<int> handle(std::vector<const char*> argv, std::string& out, std::string& err) {
  std::ostringstream o;
  std::ostringstream e;
  std::optional<int> status = handleCommandLine(static_cast<int>(argv.size()), argv.data(), o, e);
  out = o.str();
  err = e.str();
  return status;
}

TEST(CommandLineTest, NoArgumentsRunTheProgramAndPrintNothing) {
  std::string out;
  std::string err;
  EXPECT_EQ(handle({"travero"}, out, err), std::nullopt);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
}

TEST(CommandLineTest, VersionIsTheNameTheBuiltVersionTheCopyrightAndTheLicence) {
  std::string out;
  std::string err;
  EXPECT_EQ(handle({"travero", "--version"}, out, err), 0);
  EXPECT_EQ(err, "");
  std::istringstream lines(out);
  std::string line;
  // The first two lines are compared whole and in order; the licence and warranty below are only
  // searched for, so the text around them may change.
  std::getline(lines, line);
  EXPECT_EQ(line, "travero " + std::string(kProgramVersion));
  std::getline(lines, line);
  EXPECT_EQ(line, "Copyright (C) 2026 the TRAVERO project and its contributors.");
  EXPECT_NE(out.find("GNU GPL version 2 or later"), std::string::npos);
  EXPECT_NE(out.find("NO WARRANTY"), std::string::npos);
}

// A stream that takes nothing, as a full disk does.
class FullDisk : public std::streambuf {
 protected:
  // With no buffer set, a single character comes to overflow and a run of them to xsputn. Both
  // refuse, so the stream marks itself failed whichever way the answer is written.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Calls handleCommandLine directly, since the string streams of handle() would accept the answer.
TEST(CommandLineTest, AnAnswerThatCannotBeWrittenIsOneLineOnStandardErrorAndStatusTwo) {
  for (const char* option : {"--help", "-h", "--version"}) {
    SCOPED_TRACE(option);
    FullDisk disk;
    std::ostream out(&disk);
    std::ostringstream err;
    const char* argv[] = {"travero", option};
    EXPECT_EQ(handleCommandLine(2, argv, out, err), 2);
    // Index 2 is 'v' in "--version" and 'h' in "--help"; in "-h" it is the terminating null, still
    // inside the array, and so counts as help.
    const std::string what = option[2] == 'v' ? "version" : "help";
    // rfind from position 0 can match only at the very start, so this is a test of the prefix. The
    // reason after the last colon is left open.
    EXPECT_EQ(err.str().rfind("travero: can't write the " + what + ": ", 0), 0u) << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1);
  }
}

TEST(CommandLineTest, AnUnknownArgumentIsOneLineOnStandardErrorAndStatusTwo) {
  std::string out;
  std::string err;
  EXPECT_EQ(handle({"travero", "--frobnicate"}, out, err), 2);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("'--frobnicate'"), std::string::npos);
  // Needed before the next check: in an empty string find gives npos, and size() - 1 wraps round
  // to the same value, so no output would pass for one line.
  ASSERT_FALSE(err.empty());
  // The first line end is also the last character, hence exactly one line.
  EXPECT_EQ(err.find('\n'), err.size() - 1);
}

TEST(CommandLineTest, HelpGoesToStandardOutputAndNamesTheDocuments) {
  std::string out;
  std::string err;
  EXPECT_EQ(handle({"travero", "--help"}, out, err), 0);
  EXPECT_EQ(err, "");
  for (const char* needle : {"Usage: travero",
                             "interactive",
                             "-h, --help",
                             "--version",
                             "standard input is not a terminal",
                             "TRAVERO_DRIVE_X",
                             "TRAVERO_PRINTER",
                             "TRAVERO_PICTURES",
                             "TRAVERO_GRAPHICS",
                             "braille or sixel",
                             "PRINTER.PRN",
                             ".TRV",
                             "Exit status",
                             "\n  0 ",
                             "\n  1 ",
                             "\n  2 ",
                             "\n  70 ",
                             "\n  128+N ",
                             "TRAVERO1.TXT",
                             "TRAVERO1.DOC",
                             "FELDGID1.TXT",
                             "man travero",
                             "Reporting faults",
                             "travero --version",
                             "key script",
                             "transcript"}) {
    EXPECT_NE(out.find(needle), std::string::npos) << needle;
  }
}

TEST(CommandLineTest, HelpNamesWhereReportsGoOrSaysThatNoAddressWasSet) {
  const std::string withAddress = helpText("/docs", "https://bugs.example.net/travero");
  // The line ends in the needle require the address to stand alone on its line, indented by two
  // spaces.
  EXPECT_NE(withAddress.find("\n  https://bugs.example.net/travero\n"), std::string::npos);
  EXPECT_EQ(withAddress.find("whoever provided"), std::string::npos);
  const std::string without = helpText("/docs", "");
  EXPECT_NE(without.find("whoever provided this\ncopy of travero"), std::string::npos);
  // The build's own setting, whatever it is, is what --help names.
  std::string out;
  std::string err;
  handle({"travero", "--help"}, out, err);
  // Compares two truths, so it holds for either build: the fallback wording is absent exactly when
  // an address was set.
  EXPECT_EQ(out.find("whoever provided") == std::string::npos, !kBugReportAddress.empty());
}

TEST(CommandLineTest, HelpKeepsToEightyColumns) {
  // Both endings of the help are measured, the fallback wording and a long address.
  for (const char* address : {"", "a-long-address-for-reports@bugs.example.net"}) {
    std::istringstream lines(helpText("/usr/share/doc/travero", address));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
      EXPECT_LE(line.size(), 80u) << line;
      // A tab is one byte to size() but can fill several columns, so the width check above holds
      // only without tabs.
      EXPECT_EQ(line.find('\t'), std::string::npos) << line;
      ++count;
    }
    // Keeps an empty or cut-off help text from passing merely because the loop had little to
    // check.
    EXPECT_GT(count, 20);
  }
  EXPECT_NE(helpText("/somewhere/docs", "").find("\n  /somewhere/docs\n"), std::string::npos);
}

TEST(CommandLineTest, TheDocumentsAreFoundBesideAnInstalledProgramThenInTheSourceTree) {
  const DocumentPlaces places{"bin", "share/doc/travero", "/usr/local/share/doc/travero",
                              "/src/travero/docs"};
  struct Case {
    const char* program;
    std::set<std::string> present;
    const char* expected;
  };
  const Case cases[] = {
      // Installed under any prefix: the copy beside the program.
      {"/usr/bin/travero",
       {"/usr/share/doc/travero/TRAVERO1.TXT", "/src/travero/docs/TRAVERO1.TXT"},
       "/usr/share/doc/travero"},
      {"/tmp/p/bin/travero", {"/tmp/p/share/doc/travero/TRAVERO1.TXT"}, "/tmp/p/share/doc/travero"},
      // A build tree: no copy beside it, so the source's docs/.
      {"/src/travero/build/travero",
       {"/src/travero/docs/TRAVERO1.TXT", "/usr/local/share/doc/travero/TRAVERO1.TXT"},
       "/src/travero/docs"},
      // An installed program whose documents were removed, beside no source.
      {"/opt/x/bin/travero", {}, "/usr/local/share/doc/travero"},
      // A build tree whose source is gone: the install path.
      {"/src/travero/build/travero", {}, "/usr/local/share/doc/travero"},
      // A folder that merely ends in "bin" is no bin/ folder.
      {"/home/robin/travero",
       {"/home/rob/share/doc/travero/TRAVERO1.TXT"},
       "/usr/local/share/doc/travero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    // Stands in for the file system: a path exists only if it is spelt exactly as in the row's
    // set, so documentFolder must join its parts without doubled slashes.
    auto exists = [&](const std::string& path) { return c.present.count(path) > 0; };
    EXPECT_EQ(documentFolder(c.program, places, exists), c.expected);
  }
}

// The first two places are relative, to be joined to the prefix a program is installed under:
// /tmp/p/bin/travero leads to /tmp/p/share/doc/travero. The installed folder must be absolute, as
// it is used as it stands.
TEST(CommandLineTest, TheBuiltPlacesAreTheInstallLayoutAndTheSourceDocs) {
  const DocumentPlaces places = builtDocumentPlaces();
  EXPECT_EQ(places.binDir, "bin");
  EXPECT_EQ(places.docDir, "share/doc/travero");
  EXPECT_EQ(places.installedDocDir.front(), '/');
  EXPECT_NE(places.installedDocDir.find("share/doc/travero"), std::string::npos);
  // Five is the length of "/docs"; a shorter path would make substr throw and so fail the test.
  EXPECT_EQ(places.sourceDocDir.substr(places.sourceDocDir.size() - 5), "/docs");
}

}  // namespace
}  // namespace travero
