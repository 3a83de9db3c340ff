// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/import_program.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <set>

#include "core/program_identity.h"
#include "core/station_table.h"
#include "import/book_check.h"
#include "import/book_columns.h"
#include "import/book_import.h"
#include "import/csv_book.h"
#include "import/import_options.h"
#include "import/input_files.h"
#include "platform/ascii.h"
#include "platform/output_file.h"
#include "survey/shot_readings.h"
#include "survey_file/survey_format.h"

namespace travero {

namespace {

// Runs one import from its arguments to its exit status. runImport parses the options, answers
// --help and --version itself and leaves the rest to importWith. That settles the output and the
// settings first, then reads the book, parses it as CSV, matches its header to columns and enters
// its rows, each step needing the one before. A failure that ends the run goes through fail, which
// words one line and gives kImportFailed; bad rows are listed one by one and give kImportBadRows.
// The survey file is written only when no row was bad and the stations fitted the table.
constexpr std::string_view kProgram = "travero-import";

// A failure the system words ("No such file or directory"), as the lines
// of the importer word it.
std::string lowerFirst(std::string text) {
  // Only the first letter changes, so "No such file or directory" can follow a file name and a
  // colon. An empty text has no first letter to change.
  if (!text.empty()) text[0] = lowerAscii(text[0]);
  return text;
}

// The one line of a failure that ends the run.
int fail(std::ostream& err, std::string_view subject, std::string_view reason) {
  // With the subject "book.csv" the line reads "travero-import: book.csv: reason"; an empty
  // subject drops out together with its colon. The status is returned so that a caller can end
  // with "return fail(...)".
  err << kProgram << ": ";
  if (!subject.empty()) err << subject << ": ";
  err << reason << '\n';
  return kImportFailed;
}

// Writes the answer to --help or --version; one that does not reach its
// reader (a full disk) is a failure, told on one line.
int answer(const std::string& text, const char* what, std::ostream& out, std::ostream& err) {
  // Cleared so that an error left by an earlier call is not given as the cause. The flush below
  // matters as much: buffered text may meet a full disk only there.
  errno = 0;
  out << text;
  out.flush();
  if (out) return kImportOk;
  // Copied before anything else can change errno. It is still 0 when the stream failed without a
  // system error, and the line then says "write error".
  const int cause = errno;
  return fail(err, "",
              std::string("can't write the ") + what + ": " +
                  (cause != 0 ? std::strerror(cause) : "write error"));
}

std::string versionText() {
  return std::string(kProgram) + " " + std::string(kProgramVersion) + "\n" +
         std::string(kCopyrightLine) + "\n" + std::string(kLicenceNotice);
}

// The settings the book is entered under: the program's start-up values
// (with no prefix), or those of --settings, then each option given.
Status settingsFor(const ImportOptions& options, ImportSettings& settings) {
  // Three layers, each laid over the one before: start-up values, the settings file, the options.
  // The order is what lets an option override the file.
  settings = ImportSettings{};
  if (!options.settingsFile.empty()) {
    SurveyHeader header;
    Status read = readSettingsFile(options.settingsFile, header);
    if (!read.ok()) return read;
    settings.stationPrefix = header.stationPrefix;
    // Only the FileSettings part is assigned; whatever else InstrumentSettings holds keeps its
    // start-up value.
    static_cast<FileSettings&>(settings.instruments) = header.settings;
  }
  InstrumentSettings& s = settings.instruments;
  // Each test asks whether the option was given, not whether it is nonzero: --declination 0
  // replaces a 3 from the settings file.
  if (options.QZ) s.QZ = *options.QZ;
  if (options.declination) s.declination = *options.declination;
  if (options.backDeclination) s.backDeclination = *options.backDeclination;
  if (options.tapeFactor) s.tapeFactor = *options.tapeFactor;
  if (options.clinoMode) s.clinoMode = *options.clinoMode;
  if (options.clinoCorrection) s.clinoCorrection = *options.clinoCorrection;
  if (options.stationPrefix) settings.stationPrefix = *options.stationPrefix;
  return {};
}

// What is wrong with the book's text as a whole, if anything.
std::string notCsv(std::string_view text) {
  // An empty result means that nothing is wrong. A text of a byte-order mark alone passes here and
  // is caught after readCsv, which finds no row in it.
  if (text.empty()) return "empty: no header row";
  // UTF-16 stores each ASCII character as that byte and a NUL, so such a file shows itself here
  // instead of failing later as a header with strange names.
  if (text.find('\0') != std::string_view::npos) {
    return "no CSV text: it holds NUL bytes (a spreadsheet's \"Unicode text\" is UTF-16: "
           "save the book as CSV)";
  }
  return {};
}

int importWith(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  // Where the file goes is decided before anything is read: never onto the
  // book or the settings file.
  std::vector<std::string> inputs = {options.book};
  if (!options.settingsFile.empty()) inputs.push_back(options.settingsFile);
  // Empty for standard output, so that a failed write is told without a subject; the refusal below
  // puts "standard output" in its place.
  const std::string outputName = options.output == "-" ? "" : options.output;
  // Filled by decideOutput and used by writeOutput at the very end. Under --check it stays as
  // constructed, and the run returns before it would be used.
  OutputTarget target;
  if (!options.check) {
    Status decided = decideOutput(options.output, {inputs, "the import", {}}, target);
    if (!decided.ok()) {
      return fail(err, outputName.empty() ? "standard output" : outputName, decided.message());
    }
  } else if (options.outputGiven) {
    // A remark only: the run goes on and its exit status does not change.
    err << kProgram << ": -o is not used by --check, and has no effect\n";
  }
  ImportSettings settings;
  Status taken = settingsFor(options, settings);
  // The settings file is the subject because reading it is the only step of settingsFor that can
  // fail.
  if (!taken.ok()) return fail(err, options.settingsFile, lowerFirst(taken.message()));

  const std::string& name = options.book;
  std::string text;
  Status read = readBookFile(name, text);
  if (!read.ok()) return fail(err, name, lowerFirst(read.message()));
  if (const std::string why = notCsv(text); !why.empty()) return fail(err, name, why);
  const CsvBook csv = readCsv(text);
  if (csv.rows.empty()) return fail(err, name, "empty: no header row");  // a byte-order mark alone
  const CsvRow& header = csv.rows.front();
  // A fault in a later row is reported with its line, but without a sound header no field can be
  // given a column, so this one ends the run.
  if (!header.fault.empty()) return fail(err, name, "the header row: " + header.fault);
  std::string failure;
  const std::optional<BookColumns> columns = readColumns(header.fields, failure);
  if (!columns) return fail(err, name, failure);
  // A book with their column has them in use, as if I had turned them on.
  if (columns->has(Column::kBack)) settings.instruments.backsightInUse = 1;
  if (columns->has(Column::kOffset)) settings.instruments.offsetsInUse = 1;
  // A column can switch on the backcompass or the offsets, but it cannot say which kind of
  // clinometer was used, so that must come from the options or the settings file. The test
  // therefore has to follow settingsFor.
  if (columns->has(Column::kClino) && !clinometerInUse(settings.instruments)) {
    return fail(err, name,
                "a " + columns->headingOf(Column::kClino) +
                    " column, but no clinometer in use: give --clino degrees, gradians or "
                    "protractor");
  }

  const ImportedBook book = importBook(csv, *columns, settings);
  std::set<int> badLines;
  for (const BookLine& bad : book.badRows) {
    err << name << ':' << bad.line << ": " << bad.text << '\n';
    badLines.insert(bad.line);
  }
  if (book.overLimitLine) {
    err << name << ':' << *book.overLimitLine
        << ": more stations than the program's largest table holds, 32 767 stations\n";
    // The message spells the limit out as text; this stops the build if kMaxCapacity changes and
    // the words do not.
    static_assert(kMaxCapacity + 1 == 32767);
  }
  // Either cause is enough, and both may hold. With only the limit passed, the count is left out
  // and the line ends "nothing written".
  if (!badLines.empty() || book.overLimitLine) {
    err << kProgram << ": " << name << ": ";
    if (!badLines.empty()) {
      err << badLines.size() << (badLines.size() == 1 ? " bad row" : " bad rows") << ", ";
    }
    err << "nothing written\n";
    return kImportBadRows;
  }
  // Reached only when every row was entered, so a run with bad rows does not show its notes. They
  // leave the exit status alone.
  for (const BookLine& note : book.notes) {
    err << name << ':' << note.line << ": " << note.text << '\n';
  }
  // --check ends here, after the same reading and reduction as a real run, so it finds the same
  // bad rows.
  if (options.check) return answer(checkSummary(book, settings, name), "summary", out, err);

  // Built from the settings the rows were entered under, after the columns have had their say, and
  // not from those first read.
  const SurveyHeader fileHeader{settings.stationPrefix, settings.instruments};
  // The whole file is made as one text before writeOutput is called.
  Status written = writeOutput(target, surveyFileText(fileHeader, book.stations), out);
  return written.ok() ? kImportOk : fail(err, outputName, written.message());
}

}  // namespace

std::string importUsage(std::string_view reportAddress) {
  // Follows the closing "to" of the help text, so both forms begin with a line end: an address is
  // set on an indented line of its own, and without one the sentence goes on.
  const std::string reportsTo =
      reportAddress.empty()
          ? "\nwhoever provided this copy of travero: no address for reports was set\nwhen it "
            "was built.\n"
          : "\n  " + std::string(reportAddress) + "\n";
  // Line ends and spaces in this raw string are printed as they stand, so its indentation is part
  // of the help. The option list is kept by hand and has to follow parseImportOptions.
  return R"(Usage: travero-import [options] [-o OUT] BOOK.csv
       travero-import --check [options] BOOK.csv
       travero-import -h | --help | --version
Turns a field book kept as CSV into the survey file (.TRV) that travero
would write with W had the same shots been typed at S, under the same
settings; to OUT or, when OUT is "-" or not given, to standard output.

The header row names the columns, in any order and any case: to (or
station), from, fore (compass, azimuth, bearing), back, tape (distance),
clino (inclination, slope), offset, remark, and north and east for an
assigned station (a row with north and east and no fore). Readings are
written as they would be typed, in any notation the program reads. An
empty from is the station entered last, as at S.

  -o OUT                  the file to write, through a temporary file; a
                          device or a pipe is written straight through, a
                          link is followed; never the book or the settings
  --check                 read and reduce, write nothing, and summarise
  --settings FILE.TRV     the prefix and settings that a survey file stores
  --compass azimuth|quadrant|gradians
  --declination D         degrees subtracted from every reading, as the I
                          command takes them: an east declination is typed
                          negative (--declination -10.5 for 10.5E), a west
                          one positive (--declination 3 for 3W)
  --back-declination D    the same, for the backcompass
  --tape feet|meters|poles|chains|paces=FEET
  --clino none|degrees|gradians|protractor
  --clino-correction D    degrees (not stored in the survey file)
  --prefix P              put in front of every TO name (default: none)
  -h, --help              print this help, and end
  --version               print the version, the copyright and the licence,
                          and end
Options override the settings file; without either, the program's
start-up settings hold. A back or an offset column turns the backcompass
or the offsets on; a clino column needs --clino (or a settings file with
a clinometer).

A spreadsheet turns a reading such as 12/6 into a date, and may drop the
zeros of 078, unless the column is formatted as text before it is typed:
format the reading columns as text.

Exit status:
  0  the survey file written (or the book checked)
  1  bad rows, each told as BOOK:LINE on standard error: nothing written
  2  the book, an option, the settings file or the output cannot be used:
     one line on standard error, nothing written

The manual page is man travero-import.

Reporting faults: send what travero-import --version prints, the field
book, the command line and what it wrote on standard error to)" +
         reportsTo;
}

int runImport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  try {
    ImportOptions options;
    Status parsed = parseImportOptions(arguments, options);
    // No file is concerned yet, so the failure has no subject.
    if (!parsed.ok()) return fail(err, "", parsed.message());
    if (options.help) return answer(importUsage(kBugReportAddress), "help", out, err);
    if (options.version) return answer(versionText(), "version", out, err);
    return importWith(options, out, err);
  } catch (const std::bad_alloc&) {
    // Memory running out in any step ends as one line and kImportFailed, in the system's words for
    // ENOMEM. Other exceptions pass through to the caller.
    return fail(err, "", lowerFirst(std::strerror(ENOMEM)));
  }
}

}  // namespace travero
