// Puts the controlling terminal into raw mode for the run and restores it on
// every way out: normal exit, end of input, and SIGINT, SIGTERM and SIGHUP.
#pragma once

namespace travero {

class TerminalSession {
 public:
  // `inputFd` is put into raw mode when it is a terminal; `outputFd` gets
  // the reset sequence when it is one.
  TerminalSession(int inputFd, int outputFd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Restores mode, cursor shape, wrapping and scroll region. Safe to call
  // more than once.
  static void restore();
};

}  // namespace travero
