// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_session.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace travero {

namespace {

// A signal handler can reach only static storage, so the saved terminal
// state lives here for the one session a process has.
struct SavedTerminal {
  volatile sig_atomic_t rawInput = 0;
  volatile sig_atomic_t resetOutput = 0;
  volatile sig_atomic_t imageShown = 0;
  int inputFd = -1;
  int outputFd = -1;
  termios mode{};
  termios raw{};
};
SavedTerminal saved;  // a global: the signal handlers need it

// Autowrap on, the terminal's own cursor shape, cursor shown, whole-screen
// scroll region (which homes the cursor), then a fresh line below the
// program's 25 rows for the shell.
constexpr char kReset[] = "\x1b[?7h\x1b[0 q\x1b[?25h\x1b[r\x1b[25;1H\r\n";

// Async-signal-safe: tcsetattr and write only.
void restoreNow() {
  if (saved.rawInput) {
    tcsetattr(saved.inputFd, TCSAFLUSH, &saved.mode);
    saved.rawInput = 0;
  }
  if (saved.resetOutput) {
    static constexpr char kClear[] = "\x1b[2J";
    if (saved.imageShown) {
      ssize_t cleared = write(saved.outputFd, kClear, sizeof kClear - 1);
      (void)cleared;
      saved.imageShown = 0;
    }
    ssize_t ignored = write(saved.outputFd, kReset, sizeof kReset - 1);
    (void)ignored;
    saved.resetOutput = 0;
  }
}

}  // namespace

TerminalSession::TerminalSession(int inputFd, int outputFd) {
  saved.inputFd = inputFd;
  saved.outputFd = outputFd;
  if (isatty(inputFd) && tcgetattr(inputFd, &saved.mode) == 0) {
    termios& raw = saved.raw;
    raw = saved.mode;
    // No line discipline, no echo, no flow control; keep ISIG so that
    // Ctrl-C still interrupts.
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW keeps what was typed ahead: those keys answer the first questions.
    if (tcsetattr(inputFd, TCSANOW, &raw) == 0) saved.rawInput = 1;
  }
  saved.resetOutput = isatty(outputFd) != 0 ? 1 : 0;
  // Being stopped would leave the shell a terminal in raw mode; the program
  // is left with Q or interrupted with Ctrl-C instead.
  if (saved.rawInput) signal(SIGTSTP, SIG_IGN);
  std::atexit(restoreNow);
}

TerminalSession::~TerminalSession() {
  restoreNow();
}

void TerminalSession::restore() {
  restoreNow();
}

void TerminalSession::resume() {
  // Setting the mode from the background would stop the program again
  // (SIGTTOU); fg continues it once more, in the foreground.
  if (saved.rawInput && tcgetpgrp(saved.inputFd) == getpgrp()) {
    tcsetattr(saved.inputFd, TCSANOW, &saved.raw);
  }
}

void TerminalSession::imageShown(bool shown) {
  saved.imageShown = shown ? 1 : 0;
}

}  // namespace travero
