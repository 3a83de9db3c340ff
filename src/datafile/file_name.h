// File names as the user types them: an optional drive prefix ("B:"), the
// name, and an optional extension (".dat"). What is typed becomes the new
// default drive and extension; what is left out is taken from them.
#pragma once

#include <string>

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

// Takes the name in state.keyAnswer. A second character ":" makes the first
// two characters the new dataDrive. A point among the last four characters
// of what is left (the one nearest the end; not looked for in a name of one
// character) starts the new dataExtension. keyAnswer is left holding the bare
// name; the result is dataDrive + name + dataExtension.
DataFileName splitFileName(ProgramState& state);

// "Default drive is A:  Default extension is .TRV" on a line.
void printFileDefaults(const ProgramState& state, Console& console);

}  // namespace travero
