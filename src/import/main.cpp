// SPDX-License-Identifier: GPL-2.0-or-later
// travero-import: wires the command line and the standard streams to the
// importer. The signal handlers come first, so that no signal finds the
// temporary file of -o OUT unknown.
#include <iostream>
#include <string>
#include <vector>

#include "import/import_program.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  travero::installSignalHandlers(travero::SignalPolicy::kBatch);
  std::ios::sync_with_stdio(false);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return travero::runImport(arguments, std::cout, std::cerr);
}
