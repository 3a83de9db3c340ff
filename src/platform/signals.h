// SPDX-License-Identifier: GPL-2.0-or-later
// How the program meets signals, at a terminal and in scripted runs alike.
//
// - Fatal signals (SIGABRT, SIGSEGV and the others whose default ends the
//   process) give the terminal back in the modes it was found in
//   (TerminalSession::restore), remove the temporary file of a save in
//   progress (removeTemporaryFiles), and then end the process as the signal
//   would have: the action in place before is put back and the signal meets
//   it again.
// - SIGPIPE and SIGXFSZ are ignored: the write that met them fails and is
//   reported (the printer not ready, a disk failure) as any other.
// - SIGHUP, SIGTERM, SIGINT (Ctrl-C) and SIGQUIT (Ctrl-\) are only noted:
//   the stop signals. The keyboards look at the note before they wait for a
//   key and when a wait is interrupted, and then say that the keys have
//   ended, so that the program can save the table before it goes (see
//   InputEnded); a write that waits for a slow reader gives up
//   (descriptor_writes.h). A batch tool has no table to save and nobody
//   looking at the note: for it they are fatal signals, and so is SIGPIPE,
//   which ends it as it ends any filter whose reader went away.
// - SIGCONT and SIGWINCH are counted (redrawSignals), so that the screen is
//   drawn anew at the next wait for a key; SIGCONT first puts the terminal
//   back into the program's mode (TerminalSession::resume), which the shell
//   changed while the program was stopped.
// - An uncaught exception (std::terminate) gives the terminal back and
//   removes the temporary file before the usual report and abort.
//
// A signal that was ignored when the program started stays ignored.
#pragma once

namespace travero {

enum class SignalPolicy {
  kInteractive,  // the program: the stop signals noted, SIGPIPE ignored
  kBatch,        // a tool run to completion: the stop signals and SIGPIPE fatal
};

// Installs the handlers; once a process, as early as can be. Later calls do
// nothing.
void installSignalHandlers(SignalPolicy policy = SignalPolicy::kInteractive);

// The stop signal noted (the latest), 0 when none was. Async-signal-safe.
int stopSignal();

// Waits until `fd` is ready for `events` (poll's POLLIN, POLLOUT), or until
// a stop signal is noted, with no moment between the look at the note and
// the wait in which a signal could be missed. False when a stop was noted,
// before the wait or during it, or when poll fails.
bool waitUnlessStopped(int fd, short events);

// The same wait, given up after `timeoutMs` milliseconds (-1: never).
enum class Readiness {
  kReady,
  kTimedOut,
  kStopped,      // a stop signal was noted, before the wait or during it
  kInterrupted,  // another signal came (a redraw's): the caller looks again
  kFailed,       // poll failed; errno says why
};
Readiness waitReadyUnlessStopped(int fd, short events, int timeoutMs);

// How many SIGCONT and SIGWINCH have come so far. Async-signal-safe.
int redrawSignals();

}  // namespace travero
