// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile/file_name.h"

#include <utility>

namespace travero {

// Splits a typed name into drive, name and extension, and completes it from the defaults in the
// program state. dataFileNamed stores the typed parts there first, so they also hold for later
// names.
FileNameParts splitFileName(std::string_view typed) {
  FileNameParts parts;
  std::string_view n = typed;
  if (n.size() >= 2 && n[1] == ':') {
    parts.drive = n.substr(0, 2);
    n.remove_prefix(2);
  }
  if (n.size() > 1) {
    for (size_t k = 0; k <= 3; ++k) {
      // The size test keeps the index from wrapping on names under four characters. In "a.b.c" the
      // point at k = 1 is taken, leaving "a.b" as the name.
      if (n.size() > k && n[n.size() - 1 - k] == '.') {
        parts.extension = n.substr(n.size() - 1 - k);
        n.remove_suffix(k + 1);
        break;
      }
    }
  }
  parts.name = n;
  return parts;
}

DataFileName dataFileNamed(ProgramState& state, std::string_view typed) {
  FileNameParts parts = splitFileName(typed);
  if (!parts.drive.empty()) state.dataDrive = std::move(parts.drive);
  if (!parts.extension.empty()) state.dataExtension = std::move(parts.extension);
  return DataFileName{state.dataDrive, parts.name + state.dataExtension};
}

void printFileDefaults(const ProgramState& state, Console& console) {
  console.printLine("Default drive is " + state.dataDrive + "  Default extension is " +
                    state.dataExtension);
}

}  // namespace travero
