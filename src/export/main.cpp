// travero-export: wires the command line and the standard streams to the
// exporter. The signal handlers come first, so that no signal finds the
// temporary file of -o OUT unknown.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "export/export_program.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  travero::installSignalHandlers();
  std::ios::sync_with_stdio(false);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const int status = travero::runExport(arguments, std::cout, std::cerr);
  // A hang-up or termination was only noted (and stopped the write); the
  // exporter ends of it now, as the caller expects.
  if (const int signo = travero::stopSignal(); signo != 0) {
    std::cout.flush();
    ::signal(signo, SIG_DFL);
    ::raise(signo);
  }
  return status;
}
