// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/import_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "core/program_identity.h"
#include "export/export_fixture.h"
#include "import/input_files.h"
#include "support/tool_run.h"

namespace travero {
namespace {

using testing::TemporaryDirectory;

using Outcome = testing::ToolRun;

// The arguments stand without the program's name: an empty list is answered with "no field book
// given".
Outcome run(const std::vector<std::string>& arguments) {
  return testing::runTool(runImport, arguments);
}

// Every column, and station 1 assigned at the origin for the shots to start
// from; each case's rows follow from line 3 on.
constexpr const char* kHeader = "to,from,fore,back,tape,clino,offset,remark,north,east\n";
constexpr const char* kStart = "1,,,,,,,,0,0\n";

struct BadRow {
  std::vector<std::string> options;  // after --clino degrees
  std::string rows;                  // the lines after the header and station 1
  // Without the book's path and ":3: " before it, which the test body adds.
  std::string message;               // the line said of line 3
};

// GoogleTest finds this by the type of its argument and uses it to name the case in a failure.
// PrintToString puts the rows in quotes and escapes line breaks and control characters, so that
// they can be seen.
void PrintTo(const BadRow& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.rows);
}

// The groups of cases below all run through the one test body of this fixture, so every case must
// have exactly one bad row and exactly one message.
class BadRows : public ::testing::TestWithParam<BadRow> {};

// Each bad row gets its line and what is wrong with it, and nothing is
// written.
TEST_P(BadRows, AreToldWithTheirLineAndNothingIsWritten) {
  const BadRow& c = GetParam();
  TemporaryDirectory dir;
  // The case's rows are appended as they are, so each must bring its own line end. A row added
  // between the start and the case would shift every expected line number.
  dir.write("book.csv", std::string(kHeader) + kStart + c.rows);
  std::vector<std::string> arguments = {"--clino", "degrees"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  arguments.insert(arguments.end(), {"-o", dir.file("out.TRV"), dir.file("book.csv")});
  const Outcome r = run(arguments);
  EXPECT_EQ(r.status, kImportBadRows);
  // The whole of standard error is compared, so a second complaint about the same row, or a count
  // other than 1, fails the case.
  EXPECT_EQ(r.err, dir.file("book.csv") + ":3: " + c.message + "\ntravero-import: " +
                       dir.file("book.csv") + ": 1 bad row, nothing written\n");
  EXPECT_EQ(r.out, "");
  // The list of names shows more than a missing out.TRV would: a temporary file left behind fails
  // too.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"book.csv"});
}

// The limits are checked on the reading turned into degrees, and the message gives that value
// beside the text as typed. 401 gradians are 401 x 0.9 = 360.9 degrees, and a protractor reading
// of -10 is -10 - 90 = -100 degrees. Of "400;40" only the 400 before the semicolon is judged.
INSTANTIATE_TEST_SUITE_P(
    Readings, BadRows,
    ::testing::Values(
        BadRow{{}, "2,1,12x,,10,,,,,\n", "fore \"12x\": Garbage character x"},
        BadRow{{}, "2,1,400,,10,,,,,\n", "fore \"400\" reads 400 degrees, outside 0 to 360"},
        BadRow{{}, "2,1,400;40,,10,,,,,\n", "fore \"400;40\" reads 400 degrees, outside 0 to 360"},
        BadRow{{}, "2,1,,,10,,,,,\n", "fore is empty"},
        BadRow{{"--compass", "quadrant"}, "2,1,N45X,,10,,,,,\n", "fore \"N45X\": Bad quadrant."},
        BadRow{{"--compass", "quadrant"}, "2,1,5,,10,,,,,\n", "fore \"5\": 5 is not a choice!"},
        BadRow{{"--compass", "gradians"},
               "2,1,401,,10,,,,,\n",
               "fore \"401\" reads 360.9 degrees, outside 0 to 360"},
        BadRow{{}, "2,1,10,,-5,,,,,\n", "tape \"-5\" reads -5 feet, less than 0"},
        BadRow{{"--tape", "meters"},
               "2,1,10,,12/6,,,,,\n",
               "tape \"12/6\" is no reading the program can take: meters and paces have no "
               "sub-unit to write after a \"/\""},
        BadRow{{}, "2,1,10,,5,95,,,,\n", "clino \"95\" reads 95 degrees, outside -90 to 90"},
        BadRow{{"--clino", "protractor"},
               "2,1,10,,5,-10,,,,\n",
               "clino \"-10\" reads -100 degrees, outside -90 to 90"}));

// What the S prompt would take silently wrong.
INSTANTIATE_TEST_SUITE_P(
    ReadWrong, BadRows,
    ::testing::Values(
        BadRow{{},
               "2,1,\"12,5\",,10,,,,,\n",
               "fore \"12,5\": the program reads no further than the comma (a decimal point is "
               "\".\")"},
        BadRow{{},
               "2,1,10,,12 6,,,,,\n",
               "tape \"12 6\": a blank inside a number, which the program would read as if it "
               "were not there"},
        BadRow{{}, "2,1,12-5,,10,,,,,\n", "fore \"12-5\": the program would not read \"-5\""},
        BadRow{{}, "2,1,10,,1/2/3,,,,,\n", "tape \"1/2/3\": the program would not read \"/3\""},
        BadRow{{}, "2,1,10,,5,--5,,,,\n", "clino \"--5\": more than one sign"},
        BadRow{{}, "2,1,12/-30,,5,,,,,\n", "fore \"12/-30\": a sign after the \"/\""},
        BadRow{{}, "2,1,/,,10,,,,,\n", "fore \"/\": no number in it: the program would read 0"},
        BadRow{{"--compass", "gradians"},
               "2,1,abc,,10,,,,,\n",
               "fore \"abc\": no number in it: the program would read 0"},
        BadRow{{"--compass", "gradians"},
               "2,1,12/30,,10,,,,,\n",
               "fore \"12/30\": the program would not read \"/30\""},
        BadRow{{"--compass", "quadrant"},
               "2,1,S100E,,10,,,,,\n",
               "fore \"S100E\": a quadrant bearing's angle is at most 90 degrees"},
        BadRow{{"--compass", "quadrant"},
               "2,1,S-30E,,10,,,,,\n",
               "fore \"S-30E\": a quadrant bearing's angle takes no sign"}));

INSTANTIATE_TEST_SUITE_P(
    Stations, BadRows,
    ::testing::Values(
        BadRow{{}, "2,9,10,,5,,,,,\n", "from \"9\" names no station of an earlier row"},
        BadRow{{"--prefix", "P"},
               "2,1,10,,5,,,,,\n",
               "from \"1\" names no station of an earlier row (with the prefix, write it \"`1\")"},
        BadRow{{}, "2,2,10,,5,,,,,\n", "from \"2\" names no station of an earlier row"},
        BadRow{{}, ",1,10,,5,,,,,\n", "to is empty"},
        BadRow{
            {}, "-,1,10,,5,,,,,\n", "to is \"-\", which goes back a step at the program's prompts"},
        BadRow{{},
               "2,1,10,,5,,,-,,\n",
               "remark is \"-\", which goes back a step at the program's prompts"},
        BadRow{{}, "2,1,10,,5,,,a\tb,,\n", "remark holds a control character: \"a\\tb\""},
        BadRow{{},
               "2,1,10,,5,,,\"two\nlines\",,\n",
               "remark holds a control character: \"two\\nlines\""},
        BadRow{{}, "2,1,\x1b,,5,,,,,\n", "fore holds a control character: \"\\x1B\""},
        // What no prompt takes, and R would not read back from a longer line.
        BadRow{{},
               "2,1,10,,5,,," + std::string(16385, 'r') + ",,\n",
               "remark holds 16385 bytes, more than the program's prompts take (16384)"},
        BadRow{{},
               "2,1,10,,5,,,,7,8\n",
               "a shot (a row with a fore) takes no north or east: those are for an assigned "
               "station"},
        BadRow{
            {}, "2,,,,5,,,,7,8\n", "an assigned station (north and east, no fore) takes no tape"},
        BadRow{{},
               "2,1,,,,,,,7,8\n",
               "an assigned station (north and east, no fore) is shot from nowhere, but from "
               "\"1\" names a station"},
        BadRow{{}, "2,,,,,,,,7,\n", "an assigned station needs both north and east"},
        BadRow{{}, "2,,,,,,,,12x,8\n", "north \"12x\" is no number"},
        BadRow{{}, "2,,,,,,,,1e39,8\n", "north \"1e39\" is too large a number"}));

// A row is measured against the header's ten fields, and a single field gets the singular word.
// The row with the quote that never closes has only eight fields, yet it is told of the quote
// alone: a fault in the CSV itself comes before the count.
INSTANTIATE_TEST_SUITE_P(
    Csv, BadRows,
    ::testing::Values(
        BadRow{{}, "2,1,10,,5\n", "5 fields, where the header row has 10"},
        BadRow{{}, "2\n", "1 field, where the header row has 10"},
        BadRow{{}, "2,1,\"10\"x,,5,,,,,\n", "text after the closing quote of a field"},
        BadRow{{}, "2,1,10,,5,,,\"never closed\n", "a field in quotes that never ends"}));

// Going on after a bad row must not raise false complaints about the rows that depend on it, and a
// row with two faults must be told of both.
TEST(ImportProgram, EveryBadRowOfABookIsToldInOneRun) {
  TemporaryDirectory dir;
  // Line 3 is bad, and line 4 shoots from its station: the bad row still
  // names 2, so that line 4 is told only of its own fault.
  dir.write("book.csv", std::string(kHeader) + kStart +
                            "2,1,12x,,10,,,,,\n"
                            "3,2,10,,-1,,,,,\n"
                            "4,3,10,,10,,,,,\n"
                            "5,9,1000,,10,,,,,\n");
  const Outcome r = run({"--clino", "degrees", "-o", dir.file("out.TRV"), dir.file("book.csv")});
  const std::string book = dir.file("book.csv");
  EXPECT_EQ(r.status, kImportBadRows);
  EXPECT_EQ(r.err, book + ":3: fore \"12x\": Garbage character x\n" + book +
                       ":4: tape \"-1\" reads -1 feet, less than 0\n" + book +
                       ":6: from \"9\" names no station of an earlier row\n" + book +
                       ":6: fore \"1000\" reads 1000 degrees, outside 0 to 360\n"
                       "travero-import: " +
                       book + ": 3 bad rows, nothing written\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.TRV")));
}

// Blank lines, a spreadsheet's rows of delimiters alone (also fewer of
// them) and rows of blanks are no rows: the book reads as without them.
TEST(ImportProgram, RowsThatHoldNothingAreSkipped) {
  TemporaryDirectory dir;
  dir.write("plain.csv", "to,fore,tape,north,east\r\n1,,,0,0\r\n2,10,5,,\r\n");
  // The row " , " has two fields where the header has five, so a row must be found blank before
  // its fields are counted, or it would be told as too short.
  dir.write("gaps.csv",
            "to,fore,tape,north,east\r\n1,,,0,0\r\n\r\n,,,,\r\n , \r\n\t\r\n2,10,5,,\r\n\r\n");
  for (const char* book : {"plain", "gaps"}) {
    const Outcome r =
        run({"-o", dir.file(std::string(book) + ".TRV"), dir.file(std::string(book) + ".csv")});
    EXPECT_EQ(r.status, kImportOk) << book;
    EXPECT_EQ(r.err, "") << book;
  }
  // The two surveys are compared byte for byte, so a skipped row may not leave a trace such as an
  // extra record or a changed count.
  EXPECT_EQ(dir.read("gaps.TRV"), dir.read("plain.TRV"));
}

// Unlike a BadRow, the text here is the entire file, header row included, and no options are added
// to those of the case.
struct WholeBook {
  std::vector<std::string> options;
  std::string text;
  std::string reason;  // after "travero-import: BOOK: "
};

// Escapes the text for the name of a failing case, which matters here because some of the books
// hold a NUL or nothing but a byte order mark.
void PrintTo(const WholeBook& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.text);
}

class WholeBooks : public ::testing::TestWithParam<WholeBook> {};

// What is wrong with a book as a whole is one line, exit status 2, and
// nothing is written.
TEST_P(WholeBooks, AreRefusedInOneLine) {
  const WholeBook& c = GetParam();
  TemporaryDirectory dir;
  dir.write("book.csv", c.text);
  // No --clino is added, because two of the cases rest on there being no clinometer in use: one by
  // default and one by an explicit none.
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"-o", dir.file("out.TRV"), dir.file("book.csv")});
  const Outcome r = run(arguments);
  EXPECT_EQ(r.status, kImportFailed);
  // The line carries the program's name and no line number, because the fault belongs to no single
  // row.
  EXPECT_EQ(r.err, "travero-import: " + dir.file("book.csv") + ": " + c.reason + "\n");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"book.csv"});
}

// A byte order mark alone still counts as an empty book. Headings are matched without regard to
// case and have other accepted names, so "Fore" and "Compass" clash over one column, and "Slope"
// stands for clino. The messages quote a heading as the book writes it. The length 9 on the text
// with the NUL keeps the string from ending after its first letter.
INSTANTIATE_TEST_SUITE_P(
    Books, WholeBooks,
    ::testing::Values(
        WholeBook{{}, "", "empty: no header row"},
        WholeBook{{}, "\xEF\xBB\xBF", "empty: no header row"},
        WholeBook{{},
                  std::string("t\0o,fore\n", 9),
                  "no CSV text: it holds NUL bytes (a spreadsheet's \"Unicode text\" is UTF-16: "
                  "save the book as CSV)"},
        WholeBook{{},
                  "1,2,10,300\n",
                  "no header row: the first line names none of the columns to, from, fore, "
                  "back, tape, clino, offset, remark, north, east"},
        WholeBook{{},
                  "to,fore,tape,date\n",
                  "the heading \"date\" names no column of a field book (to, from, fore, back, "
                  "tape, clino, offset, remark, north, east)"},
        WholeBook{{},
                  "to;Fore;Compass;tape\n",
                  "the headings \"Fore\" and \"Compass\" name the same column, fore"},
        WholeBook{{}, "from,fore,tape\n", "no to column: every row names its station"},
        WholeBook{{}, "to,fore\n", "no tape column beside the fore"},
        WholeBook{{}, "to,north\n", "no east column beside the north"},
        WholeBook{{},
                  "to,remark\n",
                  "neither a fore and a tape column for shots nor a north and an east column for "
                  "assigned stations"},
        WholeBook{{},
                  "to,fore,tape,Slope\n",
                  "a Slope column, but no clinometer in use: give --clino degrees, gradians or "
                  "protractor"},
        WholeBook{{"--clino", "none"},
                  "to,fore,tape,clino\n",
                  "a clino column, but no clinometer in use: give --clino degrees, gradians or "
                  "protractor"},
        WholeBook{
            {}, "to,\"fore\"x,tape\n", "the header row: text after the closing quote of a field"}));

TEST(ImportProgram, OptionsThatCannotBeUsedAreOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  // The test makes none of the books it names, so these faults must be found before a book is
  // opened. In "--tape=paces=0" only the first "=" parts the option from its value, which is then
  // "paces=0" and is refused for its pace of 0 feet.
  const std::vector<Case> cases = {
      {{"--bogus", "b.csv"}, "travero-import: unknown option --bogus"},
      {{"--check=yes", "b.csv"}, "travero-import: --check takes no value"},
      {{"--tape", "furlongs", "b.csv"},
       "travero-import: --tape wants feet, meters, poles, chains or paces=FEET (a pace of more "
       "than 0 feet), not \"furlongs\""},
      {{"--tape=paces=0", "b.csv"},
       "travero-import: --tape wants feet, meters, poles, chains or paces=FEET (a pace of more "
       "than 0 feet), not \"paces=0\""},
      {{"--compass", "mils", "b.csv"},
       "travero-import: --compass wants azimuth, quadrant or gradians, not \"mils\""},
      {{"--clino", "yes", "b.csv"},
       "travero-import: --clino wants none, degrees, gradians or protractor, not \"yes\""},
      {{"--declination", "2,5", "b.csv"},
       "travero-import: --declination wants degrees subtracted from every reading, as the I "
       "command takes them: an east declination is typed negative (-10.5 for 10.5E), not "
       "\"2,5\""},
      // A chart's form is the other sign of the program's: refused, with the rule.
      {{"--declination", "10E", "b.csv"},
       "travero-import: --declination wants degrees subtracted from every reading, as the I "
       "command takes them: an east declination is typed negative (-10.5 for 10.5E), not "
       "\"10E\""},
      {{"--back-declination=3W", "b.csv"},
       "travero-import: --back-declination wants degrees subtracted from every reading, as the "
       "I command takes them: an east declination is typed negative (-10.5 for 10.5E), not "
       "\"3W\""},
      {{"--clino-correction", "1d", "b.csv"},
       "travero-import: --clino-correction wants a number of degrees, not \"1d\""},
      {{"--declination"}, "travero-import: --declination wants a value"},
      {{}, "travero-import: no field book given"},
      {{"a.csv", "b.csv"}, "travero-import: one field book at a time, not 2"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.status, kImportFailed) << c.line;
    // The complaint is the whole of standard error: no usage text and no second message may follow
    // it.
    EXPECT_EQ(r.err, c.line + "\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST(ImportProgram, TheOutputIsNeverTheBookNorTheSettingsFile) {
  TemporaryDirectory dir;
  const std::string book = std::string(kHeader) + kStart;
  // A complete header with nothing after it, so that the settings file would be accepted if the
  // output did not name one of the inputs.
  const std::string settings =
      "Data for TRAVERO\r\nP\r\n 0 \r\n 0 \r\n 0 \r\n\r\n 1 \r\n 0 \r\n"
      " 0 \r\n 0 \r\n 0 \r\n 0 \r\nid\r\n";
  dir.write("book.csv", book);
  dir.write("s.TRV", settings);
  std::filesystem::create_symlink(dir.file("book.csv"), dir.file("link.csv"));
  struct Case {
    std::string output;
    std::string input;
  };
  // The same file is reached by an equal path, through a symbolic link and by a path with "/./" in
  // it. Comparing the paths as text would catch only the first.
  for (const Case& c : {Case{dir.file("book.csv"), dir.file("book.csv")},
                        Case{dir.file("link.csv"), dir.file("book.csv")},
                        Case{dir.path() + "/./s.TRV", dir.file("s.TRV")}}) {
    const Outcome r = run({"--clino", "degrees", "--settings", dir.file("s.TRV"), "-o", c.output,
                           dir.file("book.csv")});
    EXPECT_EQ(r.status, kImportFailed);
    // The message names the output as it was typed and, in brackets, the input it turned out to
    // be, which may be spelled differently.
    EXPECT_EQ(r.err, "travero-import: " + c.output + ": is the file being read (" + c.input +
                         "), which the import would destroy: nothing was written\n");
  }
  // Both inputs must come through byte for byte, so the check has to be made before the output is
  // opened for writing, which would already empty the file.
  EXPECT_EQ(dir.read("book.csv"), book);
  EXPECT_EQ(dir.read("s.TRV"), settings);
  // The survey written over a link goes to the file it names.
  dir.write("old.TRV", "old");
  // A link as output is no fault in itself: this one leads to a file that is not being read, so
  // the run succeeds where link.csv was refused.
  std::filesystem::create_symlink(dir.file("old.TRV"), dir.file("out.TRV"));
  EXPECT_EQ(run({"--clino", "degrees", "-o", dir.file("out.TRV"), dir.file("book.csv")}).status,
            kImportOk);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("out.TRV")));
  EXPECT_TRUE(dir.read("old.TRV").starts_with("Data for TRAVERO\r\n"));
}

TEST(ImportProgram, ASettingsFileMustBeASurveyFile) {
  TemporaryDirectory dir;
  dir.write("book.csv", std::string(kHeader) + kStart);
  dir.write("not.TRV", std::string(kHeader));
  dir.write("short.TRV", "Data for TRAVERO\r\nP\r\n 0 \r\n");
  struct Case {
    std::string file;
    std::string reason;
  };
  // The reasons tell apart a wrong first line, a right first line with too few lines after it, and
  // a file that is not there. The book itself is sound in each run, so only the settings file can
  // be at fault.
  for (const Case& c :
       {Case{"not.TRV", "no survey file: its first line is not \"Data for TRAVERO\""},
        Case{"short.TRV", "the survey file ends inside its header"},
        Case{"none.TRV", "no such file or directory"}}) {
    const Outcome r =
        run({"--clino", "degrees", "--settings", dir.file(c.file), dir.file("book.csv")});
    EXPECT_EQ(r.status, kImportFailed);
    EXPECT_EQ(r.err, "travero-import: " + dir.file(c.file) + ": " + c.reason + "\n");
    // Without -o the survey goes to standard output, so an empty one shows that nothing was
    // written before the settings file was refused.
    EXPECT_EQ(r.out, "");
  }
}

// Neither input is read further than it can be what it should be: a book
// larger than any of the largest table, a settings file past its header.
TEST(ImportProgram, InputsAreReadNoFurtherThanTheyCanBeWhatTheyAre) {
  TemporaryDirectory dir;
  // The header is in two parts so that the pipe below can be given a complete one, while long.TRV
  // already fails before its second part would matter.
  const std::string header = "Data for TRAVERO\r\nP\r\n 0 \r\n 0 \r\n 0 \r\n\r\n 1 \r\n 1 \r\n";
  const std::string headerEnd = " 0 \r\n 0 \r\n 0 \r\n 0 \r\nid\r\n";
  dir.write("book.csv", "to,north,east\n1,0,0\n");
  dir.write("huge.csv", "to,north,east\n1,0,0\n");
  // One byte over the limit is the smallest size that must be refused. The first lines are a valid
  // book, so only the size can be the reason.
  std::filesystem::resize_file(dir.file("huge.csv"), kLargestBook + 1);  // sparse: no disk taken
  // The first line is right and the second is 3 x 1048576 = 3145728 bytes long, which passes the
  // limit of 2 MiB before the header can end.
  dir.write("long.TRV", "Data for TRAVERO\r\n" + std::string(3 << 20, 'P') + "\r\n" + header);
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  const Case cases[] = {
      {{dir.file("huge.csv")},
       dir.file("huge.csv") +
           ": is larger than 256 MiB, far more than a field book of 32 767 rows holds: not read "
           "on"},
      {{"--settings", dir.file("long.TRV"), dir.file("book.csv")},
       dir.file("long.TRV") +
           ": no survey file: its header is longer than 2 MiB, which no survey file's is"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.status, kImportFailed) << c.line;
    EXPECT_EQ(r.err, "travero-import: " + c.line + "\n");
    EXPECT_EQ(r.out, "");
  }

  // A settings file in a pipe that is never closed: read to its header's
  // end, and no further.
  ASSERT_EQ(::mkfifo(dir.file("pipe.TRV").c_str(), 0600), 0);
  // Fulfilled once the import has returned; until then the writer keeps its end of the pipe open.
  std::promise<void> imported;
  // Set in the writer's thread and read only after the join, so it needs no lock.
  bool keptWaiting = false;
  // The writer needs a thread of its own, because opening a FIFO for writing waits until someone
  // opens it for reading, and the import does that in this thread.
  std::thread writer([&] {
    std::ofstream pipe(dir.file("pipe.TRV"), std::ios::binary);
    // Without the flush the text could stay in the stream's buffer while the writer waits, and the
    // import would wait for a header that never comes.
    pipe << header << headerEnd << "records that never end" << std::flush;
    // An import that reads on to the end of the pipe gets none while the writer waits here. After
    // ten seconds the wait times out, the pipe is closed and the test fails instead of hanging.
    keptWaiting =
        imported.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
  });
  const Outcome r = run({"--settings", dir.file("pipe.TRV"), dir.file("book.csv")});
  // This must come before the join, or the writer would sit out its ten seconds and report a
  // timeout that the import did not cause.
  imported.set_value();
  writer.join();
  EXPECT_FALSE(keptWaiting);
  EXPECT_EQ(r.status, kImportOk) << r.err;
  EXPECT_TRUE(r.out.starts_with("Data for TRAVERO\r\nP\r\n"));
}

// A device (here one that never ends, made in the test's own directory)
// is neither a book nor a settings file.
TEST(ImportProgram, ADeviceIsNoInput) {
  TemporaryDirectory dir;
  dir.write("book.csv", "to,north,east\n1,0,0\n");
  // Making a device node usually takes privileges that an ordinary user lacks, so a refusal skips
  // the test and does not fail it.
  if (::mknod(dir.file("zero").c_str(), S_IFCHR | 0600, ::makedev(1, 5)) != 0) {
    GTEST_SKIP() << "no device can be made here";
  }
  // The device is given once as the book and once as the settings file beside a sound book, and
  // both must end in the same message. As the device never ends, it has to be refused by its kind
  // and not by reading it.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{dir.file("zero")},
        std::vector<std::string>{"--settings", dir.file("zero"), dir.file("book.csv")}}) {
    const Outcome r = run(arguments);
    EXPECT_EQ(r.status, kImportFailed);
    EXPECT_EQ(r.err,
              "travero-import: " + dir.file("zero") + ": is a device, not a file or a pipe\n");
  }
}

// The survey file of a book of `stations` assigned stations.
Outcome importStations(const TemporaryDirectory& dir, int stations) {
  // The names 0, 1, 2 and so on all differ, so each row adds a station. A repeated name would only
  // move an earlier one and leave the table smaller than the number of rows.
  std::string text = "to,north,east\n";
  for (int i = 0; i < stations; ++i) text += std::to_string(i) + ",1,2\n";
  dir.write("big.csv", text);
  // The file names are fixed, so a second call in the same directory overwrites the book and
  // writes to the same survey file.
  return run({"-o", dir.file("big.TRV"), dir.file("big.csv")});
}

TEST(ImportProgram, TheLargestTableIsTheLimit) {
  TemporaryDirectory dir;
  EXPECT_EQ(importStations(dir, 32767).status, kImportOk);
  EXPECT_TRUE(std::filesystem::exists(dir.file("big.TRV")));
  // The survey of the first run has to go, or the last check would find it and take it for one
  // written by the second.
  std::filesystem::remove(dir.file("big.TRV"));
  const Outcome over = importStations(dir, 32768);
  EXPECT_EQ(over.status, kImportBadRows);
  EXPECT_EQ(over.err, dir.file("big.csv") +
                          ":32769: more stations than the program's largest table holds, 32 767 "
                          "stations\ntravero-import: " +
                          dir.file("big.csv") + ": nothing written\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("big.TRV")));
}

TEST(ImportProgram, ReadingsTakenWithAWordToSayAreToldAndTheFileWritten) {
  TemporaryDirectory dir;
  dir.write("book.csv",
            "to,fore,tape,remark,north,east\n"
            "1,,,pin,0,0\n"
            "2,350;352,10,,,\n"
            "1,,,\"the pin, moved\",5,5\n");
  const Outcome r = run({"-o", dir.file("out.TRV"), dir.file("book.csv")});
  const std::string book = dir.file("book.csv");
  EXPECT_EQ(r.status, kImportOk);
  // Notes on readings that are accepted go to standard error as the faults do, but without the
  // closing line on bad rows, and the exit status stays kImportOk.
  EXPECT_EQ(r.err, book + ":3: fore \"350;352\": only the reading before the \";\" is taken\n" +
                       book +
                       ":4: station \"1\" is assigned already: it moves to the new north and "
                       "east, and the remark is not taken\n");
  // The survey keeps the reading as it was typed, "350;352", although only the 350 is used.
  EXPECT_NE(dir.read("out.TRV").find(" c350;352 t10\r\n"), std::string::npos);
}

TEST(ImportProgram, CheckSummarisesAndWritesNothing) {
  TemporaryDirectory dir;
  // The Hollow Lot's first legs, with a back bearing a degree off, the
  // loop closed on 1 by name, and the pin moved by a second assignment.
  dir.write("book.csv",
            "to,from,fore,back,tape,clino,remark,north,east\n"
            "1,,,,,,pin,100,100\n"
            "2,1,12,192,412,+2,oak,,\n"
            "3,2,78/30,259/30,268,+8,,,\n"
            "1,3,200,20,500,0,the pin again,,\n"
            "1,,,,,,,100.5,100\n");
  // The correction of 0.5 is subtracted from each clinometer reading, so +2 counts as 1.5 degrees
  // and +8 as 7.5.
  const Outcome r =
      run({"--check", "--clino", "degrees", "--clino-correction", "0.5", dir.file("book.csv")});
  const std::string book = dir.file("book.csv");
  EXPECT_EQ(r.status, kImportOk);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, book +
                       ": 4 stations, 1 assigned and 3 shot\n"
                       "  north 86.00381 to 555.8322, east 100 to 446.0033 (feet)\n"
                       "  clinometer correction applied: .5 degrees (the survey file does not "
                       "store it)\n"
                       "  assigned stations moved, as A moves a station typed again:\n"
                       "    line 6: \"1\" to north 100.5, east 100\n"
                       "  fore and back bearings more than half a degree apart:\n"
                       "    line 4: \"3\" from \"2\": fore 78.5, back 259.5 (1 degree apart)\n"
                       "  TO names that repeat an earlier station's:\n"
                       "    line 5: \"1\", the name of line 2\n"
                       "  warning: a closing station needs a name of its own (as 7 for 1 at "
                       "the Hollow Lot), since C and every lookup find the first row of a name\n");
  // The summary goes to standard output, so the directory must hold the book and nothing else.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"book.csv"});
}

// -o has nothing to do with --check: said in one line, and nothing is
// written there.
TEST(ImportProgram, CheckWarnsOfAnOutputItDoesNotWrite) {
  TemporaryDirectory dir;
  dir.write("book.csv", "to,fore,tape,north,east\n1,,,0,0\n2,10,5,,\n");
  const Outcome r = run({"--check", "--clino", "degrees", "--clino-correction", "1", "-o",
                         dir.file("out.TRV"), dir.file("book.csv")});
  EXPECT_EQ(r.status, kImportOk);
  // The unused -o is only a warning: it goes to standard error, the summary still appears and the
  // run succeeds.
  EXPECT_EQ(r.err, "travero-import: -o is not used by --check, and has no effect\n");
  // A correction of exactly 1 takes the singular "degree", where .5 in the test above takes
  // "degrees".
  EXPECT_NE(r.out.find("\n  clinometer correction applied: 1 degree (the survey file"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.names(), std::vector<std::string>{"book.csv"});
}

TEST(ImportProgram, HelpAndVersionAnswer) {
  // The book named here is not made, so --help must answer before any input is opened.
  const Outcome help = run({"--help", "book.csv"});
  EXPECT_EQ(help.status, kImportOk);
  EXPECT_EQ(help.out, importUsage(kBugReportAddress));
  EXPECT_NE(help.out.find("turns a reading such as 12/6 into a date"), std::string::npos);
  // The short form must give the same text, whether or not a book is named beside it.
  EXPECT_EQ(run({"-h"}).out, help.out);
  const Outcome version = run({"--version"});
  EXPECT_EQ(version.status, kImportOk);
  EXPECT_EQ(version.out, "travero-import " + std::string(kProgramVersion) + "\n" +
                             std::string(kCopyrightLine) + "\n" + std::string(kLicenceNotice));
  // The address is a parameter of the usage text, and whatever is passed must stand on a line of
  // its own, indented by two blanks.
  EXPECT_NE(importUsage("reports@example.net").find("\n  reports@example.net\n"),
            std::string::npos);
}

}  // namespace
}  // namespace travero
