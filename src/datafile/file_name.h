// SPDX-License-Identifier: GPL-2.0-or-later
// File names as the user types them: an optional drive prefix ("B:"), the
// name, and an optional extension (".dat"). What is typed becomes the new
// default drive and extension; what is left out is taken from them.
#pragma once

#include <string>
#include <string_view>

#include "core/program_state.h"
#include "platform/console.h"

namespace travero {

// A data file: the drive and the file's name on it (extension included).
struct DataFileName {
  std::string drive;
  std::string file;
  // The full file name as the user sees it, "A:survey.TRV".
  std::string full() const { return drive + file; }
};

// A typed name taken apart; a part that was not typed is empty.
struct FileNameParts {
  std::string drive;      // "B:"
  std::string name;       // the bare name, "survey"
  std::string extension;  // ".dat"
};

// A second character ":" makes the first two characters the drive. A point
// among the last four characters of what is left (the one nearest the end;
// not looked for in a name of one character) starts the extension.
FileNameParts splitFileName(std::string_view typed);

// The file a typed name stands for: a drive or extension typed becomes the
// new dataDrive or dataExtension, and the name takes both.
DataFileName dataFileNamed(ProgramState& state, std::string_view typed);

// "Default drive is A:  Default extension is .TRV" on a line.
void printFileDefaults(const ProgramState& state, Console& console);

}  // namespace travero
