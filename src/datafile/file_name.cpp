/*
 * Turns a typed file name into drive, bare name and extension, with the defaults kept in
 * ProgramState from one name to the next.
 */
#include "datafile/file_name.h"

namespace travero {

DataFileName splitFileName(ProgramState& state) {
  std::string n = state.keyAnswer;
  if (n.size() >= 2 && n[1] == ':') {
    state.dataDrive = n.substr(0, 2);
    n.erase(0, 2);
  }
  if (n.size() > 1) {
    // k counts back from the last character: "survey.dat" has its point at k = 3. The size test
    // keeps the index of a short name from wrapping below zero.
    for (size_t k = 0; k <= 3; ++k) {
      if (n.size() > k && n[n.size() - 1 - k] == '.') {
        state.dataExtension = n.substr(n.size() - 1 - k);
        n.erase(n.size() - 1 - k);
        break;
      }
    }
  }
  state.keyAnswer = n;
  return DataFileName{state.dataDrive, n + state.dataExtension};
}

void printFileDefaults(const ProgramState& state, Console& console) {
  console.printLine("Default drive is " + state.dataDrive + "  Default extension is " +
                    state.dataExtension);
}

}  // namespace travero
