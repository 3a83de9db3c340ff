// SPDX-License-Identifier: GPL-2.0-or-later
// The program's arguments. With none it runs its dialogue; --help (or -h)
// and --version answer and end; anything else is a usage error.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace travero {

enum class CommandLineAction {
  kRun,      // no arguments: the dialogue, exactly as without this layer
  kHelp,     // --help or -h
  kVersion,  // --version
  kUnknown,  // anything else
};

struct ParsedCommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  std::string offending;  // the argument that was not understood
};

// `arguments` excludes the program's own name. The first argument decides,
// as with GNU tools: --help or --version answers whatever follows it, and
// any other first argument is refused.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Where the manual and the field guide may be: an installed copy beside the
// program (prefix/bin/travero finds prefix/share/doc/travero, wherever the
// prefix is), the source tree's docs/ folder, and the install path fixed
// when the program was built.
struct DocumentPlaces {
  std::string binDir;           // relative to the prefix, "bin"
  std::string docDir;           // relative to the prefix, "share/doc/travero"
  std::string installedDocDir;  // absolute, "/usr/local/share/doc/travero"
  std::string sourceDocDir;     // absolute, ".../docs"
};

// The places this build was made with.
DocumentPlaces builtDocumentPlaces();

// The folder that holds the manual for a program at `programPath`: the
// first of the installed copy beside it, the source docs/ and the built-in
// install path that has TRAVERO1.TXT; the built-in path when none has.
std::string documentFolder(const std::string& programPath, const DocumentPlaces& places,
                           const std::function<bool(const std::string&)>& fileExists);

// The usage that --help prints, naming the folder of the manual and where
// reports of faults go (`reportAddress`; empty: whoever provided the copy).
std::string helpText(const std::string& documents, std::string_view reportAddress);

// "travero " and the version, then the copyright and the licence.
std::string versionText();

// Handles the arguments of main(): prints the help, the version or the
// usage error and returns the exit status (0, or 2 for an argument not
// understood or a help or version that could not be written, with one line
// on `err`); returns nothing when the program is to run.
std::optional<int> handleCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);

}  // namespace travero
