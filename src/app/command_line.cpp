// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/command_line.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/program_identity.h"

namespace travero {

namespace {

// documentFolder tests a folder by this one name; the other documents that the help mentions are
// not looked for.
constexpr const char* kManualName = "TRAVERO1.TXT";

// The size test must come first: sizes are unsigned, so for a text shorter than the tail the
// subtraction would wrap round and compare would throw.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The program's own path: the kernel knows it even when the program was
// started through a symbolic link or found on PATH.
std::string ownPath(const char* argv0) {
  // With an error_code the failed read of the link (no /proc mounted, say) is noted here instead
  // of thrown, and the name in argv gets its turn.
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return path.string();
  // This only joins a relative name to the current directory and does not search PATH: "travero"
  // started in /home/x becomes /home/x/travero. Without argv[0] the result is empty, which
  // documentFolder takes as a program with no installed copy beside it.
  return argv0 != nullptr ? std::filesystem::absolute(argv0, error).string() : std::string();
}

// Given to documentFolder as its fileExists. The error_code form does not throw, so a path that
// cannot be examined counts as absent and the next place is tried.
bool exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// Writes the answer to --help or --version. An answer that does not reach
// its reader (a full disk) is a failure, told on one line: a script that
// saves the help must not take an empty file for it.
int answer(const std::string& text, const char* what, std::ostream& out, std::ostream& err) {
  // Library calls leave errno alone when they succeed, so an old value could otherwise be told as
  // the cause of this failure.
  errno = 0;
  out << text;
  // Short text may sit in the stream's buffer, and a full disk shows only when it is pushed out.
  // Without the flush the test below could pass for text that was never written.
  out.flush();
  if (out) return 0;
  // Copied before anything goes to `err`, since that output may change errno itself.
  const int cause = errno;
  // A stream can fail without any system call setting errno; the cause is then 0 and strerror
  // would have nothing useful to say.
  err << "travero: can't write the " << what << ": "
      << (cause != 0 ? std::strerror(cause) : "write error") << "\n";
  return 2;
}

}  // namespace

// Matching is exact, so an abbreviation such as "--vers" is refused. An empty argument still
// counts as one: it is refused too, with an empty `offending`, and does not start the dialogue.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  const std::string& first = arguments[0];
  if (first == "--help" || first == "-h") return {CommandLineAction::kHelp, {}};
  if (first == "--version") return {CommandLineAction::kVersion, {}};
  return {CommandLineAction::kUnknown, first};
}

// The values are matched to the fields of DocumentPlaces by position, and all four are strings: a
// changed order, here or in the struct, would still compile and send the help to the wrong folder.
DocumentPlaces builtDocumentPlaces() {
  return DocumentPlaces{TRAVERO_INSTALL_BINDIR, TRAVERO_INSTALL_DOCDIR, TRAVERO_INSTALL_FULL_DOCDIR,
                        TRAVERO_SOURCE_DOCDIR};
}

// For /opt/t/bin/travero with "bin" and "share/doc/travero", the folder is /opt/t/bin; cutting off
// "/bin" leaves the prefix /opt/t, and /opt/t/share/doc/travero is tried. The file test is passed
// in, so the choice itself does not touch the disk.
std::string documentFolder(const std::string& programPath, const DocumentPlaces& places,
                           const std::function<bool(const std::string&)>& fileExists) {
  const std::string folder = std::filesystem::path(programPath).parent_path().string();
  // The leading slash makes the tail match whole folder names: /opt/t/sbin does not end in "/bin".
  const std::string binTail = "/" + places.binDir;
  if (!places.binDir.empty() && endsWith(folder, binTail)) {
    // A program in /bin leaves an empty prefix, and the slash added here still makes the path
    // absolute: /share/doc/travero.
    std::string beside = folder.substr(0, folder.size() - binTail.size()) + "/" + places.docDir;
    if (fileExists(beside + "/" + kManualName)) return beside;
  }
  if (fileExists(places.sourceDocDir + "/" + kManualName)) return places.sourceDocDir;
  // Returned without a test, so the caller gets a folder to name even when the manual was found
  // nowhere.
  return places.installedDocDir;
}

// The usage text is fixed except for `documents` and the ending. It repeats by hand what other
// code decides, such as status 70 (kUnexpectedErrorStatus) and the RESCUE.TRV names, so a change
// there needs one here.
std::string helpText(const std::string& documents, std::string_view reportAddress) {
  // Follows "to " at the end of the text: an address goes on an indented line of its own, while
  // the wording for no address carries on the sentence. Both forms bring the final line end.
  std::string reportsTo = "\n  " + std::string(reportAddress) + "\n";
  if (reportAddress.empty()) {
    reportsTo =
        "whoever provided this\ncopy of travero: no address for reports was set when it "
        "was built.\n";
  }
  return "Usage: travero [-h | --help | --version]\n"
         "\n"
         "TRAVERO1 reduces preliminary land surveys. Type the shots of a compass, tape\n"
         "and clinometer traverse as they stand in the field book, and every station\n"
         "gets north and east coordinates at once; it also closes loops and spreads\n"
         "their error, computes the acres a loop encloses, lists, saves and reads\n"
         "survey files, and draws maps on the screen and on a dot-matrix printer.\n"
         "\n"
         "The program is interactive: run it with no arguments at a terminal of at\n"
         "least 80 columns by 25 lines and answer its questions; Q at the menu quits\n"
         "(without saving: write the survey with W first).\n"
         "\n"
         "Options:\n"
         "  -h, --help   print this help, and end\n"
         "  --version    print the version, the copyright and the licence, and end\n"
         "With no argument the program runs its dialogue; otherwise the first argument\n"
         "decides: -h, --help or --version answers, and anything else is refused.\n"
         "\n"
         "Scripted runs: when standard input is not a terminal every byte is a key\n"
         "(a line feed is Enter, a NUL byte and the next byte are a function key);\n"
         "when standard output is not a terminal the program prints a transcript of\n"
         "the screen instead of drawing it, for example\n"
         "    printf 'x\\nBQ' | travero > transcript\n"
         "\n"
         "Environment:\n"
         "  TRAVERO_DRIVE_X   the directory that drive X: stands for (any letter);\n"
         "                    A: is the current directory, other drives are not ready\n"
         "  TRAVERO_PRINTER   the printer: a device or a file, appended to;\n"
         "                    PRINTER.PRN in the current directory when unset\n"
         "  TRAVERO_PICTURES  a directory where every graphics screen is also saved\n"
         "                    as a picture, graphics-001.png, graphics-002.png, ...\n"
         "  TRAVERO_GRAPHICS  braille or sixel: how maps show at a terminal;\n"
         "                    when unset the terminal is asked\n"
         "\n"
         "Files:\n"
         "  NAME.TRV          survey files, written by W and read by R, on drive A:\n"
         "                    unless another drive or extension is typed\n"
         "  PRINTER.PRN       what is printed, unless TRAVERO_PRINTER names another\n"
         "\n"
         "Exit status:\n"
         "  0  the program ended with Q, or --help or --version answered\n"
         "  1  the keys of a scripted run ran out before Q (\"travero: end of input\"),\n"
         "     or the keys could not be read\n"
         "  2  an argument the program does not know, or a help or a version that\n"
         "     could not be written (a full disk, say)\n"
         "  70 an unexpected error inside the program (the stations are saved as below)\n"
         "  128+N  stopped by signal N (129 a hang-up or a terminal gone, 130 Ctrl-C,\n"
         "     131 Ctrl-\\, 143 SIGTERM); the stations in the table are first saved\n"
         "     in RESCUE.TRV (or RESCUE1.TRV, ...) on drive A:, else in $HOME, else\n"
         "     in $TMPDIR or /tmp\n"
         "\n"
         "The manual, TRAVERO1.TXT (TRAVERO1.DOC is the same), the field guide,\n"
         "FELDGID1.TXT, and README.md, which tells how to report a fault, are in\n"
         "  " +
         documents +
         "\n"
         "and the manual page is man travero.\n"
         "\n"
         "Reporting faults: send what travero --version prints, the survey file, and a\n"
         "key script that repeats the fault with the transcript it prints\n"
         "(printf 'keys' | travero > transcript) to " +
         reportsTo;
}

// No line end is added after the licence notice, so the output ends just as kLicenceNotice does.
std::string versionText() {
  return "travero " + std::string(kProgramVersion) + "\n" + std::string(kCopyrightLine) + "\n" +
         std::string(kLicenceNotice);
}

std::optional<int> handleCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
  std::vector<std::string> arguments;
  // Starts at 1 to leave out the program's name. An argc of 0 gives an empty list too, which means
  // the dialogue runs.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  const ParsedCommandLine parsed = parseCommandLine(arguments);
  switch (parsed.action) {
    case CommandLineAction::kRun:
      return std::nullopt;
    case CommandLineAction::kHelp:
      // The program's path and the document folders are looked up only here, so a normal run does
      // not spend file accesses on them. argv[0] is read only when argc says there is one.
      return answer(helpText(documentFolder(ownPath(argc > 0 ? argv[0] : nullptr),
                                            builtDocumentPlaces(), exists),
                             kBugReportAddress),
                    "help", out, err);
    case CommandLineAction::kVersion:
      return answer(versionText(), "version", out, err);
    // The one case that leaves the switch without returning; the refusal below is meant for it
    // alone.
    case CommandLineAction::kUnknown:
      break;
  }
  err << "travero: unknown argument '" << parsed.offending
      << "' (travero --help tells what it takes)\n";
  return 2;
}

}  // namespace travero
