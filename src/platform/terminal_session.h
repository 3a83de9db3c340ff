// SPDX-License-Identifier: GPL-2.0-or-later
// Puts the controlling terminal into raw mode for the run and restores it on
// every way out: the end of the run (Console::finish), exit, the destructor,
// and fatal signals and std::terminate (see platform/signals.h).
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
  // more than once, and from a signal handler; nothing when no session put
  // the terminal into raw mode.
  static void restore();
  // Puts the terminal back into the program's mode after the program was
  // stopped and continued (the shell sets its own mode meanwhile): nothing
  // after restore, or while the program is not in the terminal's
  // foreground. Async-signal-safe.
  static void resume();
  // Whether an image stands on the screen: restoring then clears the screen
  // first, so that the shell does not get a map above its prompt.
  static void imageShown(bool shown);
};

}  // namespace travero
