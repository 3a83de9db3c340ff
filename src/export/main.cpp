// travero-export: wires the command line and the standard streams to the
// exporter.
#include <iostream>
#include <string>
#include <vector>

#include "export/export_program.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return travero::runExport(arguments, std::cout, std::cerr);
}
