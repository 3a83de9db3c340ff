// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/signals.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

#include "platform/temporary_files.h"
#include "platform/terminal_session.h"

namespace travero {

namespace {

// A signal handler can reach only static storage: the stop noted, the
// actions that were in place before ours (a fatal signal puts its own back
// and meets it again), the terminate handler before ours, and a stack of
// their own so that they run even after the stack overflowed. (Whether they
// are installed yet is kept beside them.)
volatile sig_atomic_t noted = 0;
volatile sig_atomic_t redraws = 0;
struct sigaction previous[NSIG];
std::terminate_handler previousTerminate = nullptr;
bool installed = false;
alignas(16) char alternateStack[64 * 1024];

constexpr int kFatalSignals[] = {SIGILL,  SIGABRT, SIGBUS,  SIGFPE,  SIGSEGV,
                                 SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGSYS};
// Every way a person or the system asks the program to stop: a terminal that
// went away, kill or a shutdown, Ctrl-C, Ctrl-\. None may lose the survey.
constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};
// A printer pipe whose reader went away, a file grown past the size limit:
// the write fails with EPIPE or EFBIG and is reported like any device or
// disk failure, rather than ending the program and losing the survey.
// (A batch tool dies of SIGPIPE, as a filter does.)
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

sigset_t stopSet() {
  sigset_t stops;
  sigemptyset(&stops);
  for (int signo : kStopSignals) sigaddset(&stops, signo);
  return stops;
}

bool isFault(int signo) {
  return signo == SIGSEGV || signo == SIGBUS || signo == SIGFPE || signo == SIGILL;
}

void leaveNothingBehind() {
  TerminalSession::restore();
  removeTemporaryFiles();
}

void onFatalSignal(int signo, siginfo_t* info, void*) {
  leaveNothingBehind();
  sigaction(signo, &previous[signo], nullptr);
  // A fault raised by an instruction comes back when the instruction runs
  // again, now to the action put back, which sees the true fault; any other
  // signal is sent again, and is delivered once this handler returns.
  if (!(isFault(signo) && info != nullptr && info->si_code > 0)) raise(signo);
}

void onStopSignal(int signo) {
  noted = signo;
}

void onRedrawSignal(int signo) {
  const int error = errno;  // for the code it interrupted
  if (signo == SIGCONT) TerminalSession::resume();
  redraws = redraws + 1;  // the handler is not entered again meanwhile
  errno = error;
}

void onTerminate() {
  leaveNothingBehind();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

// Installs `handler` for `signo` unless the signal was ignored on entry.
void install(int signo, const struct sigaction& action) {
  if (sigaction(signo, nullptr, &previous[signo]) != 0) return;
  if (previous[signo].sa_handler == SIG_IGN) return;  // nohup, a background job
  sigaction(signo, &action, nullptr);
}

}  // namespace

void installSignalHandlers(SignalPolicy policy) {
  if (installed) return;
  installed = true;

  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t ours{};
    ours.ss_sp = alternateStack;
    ours.ss_size = sizeof alternateStack;
    sigaltstack(&ours, nullptr);
  }

  sigset_t all;
  sigemptyset(&all);
  for (int signo : kFatalSignals) sigaddset(&all, signo);
  for (int signo : kStopSignals) sigaddset(&all, signo);

  struct sigaction fatal {};
  fatal.sa_sigaction = onFatalSignal;
  fatal.sa_mask = all;
  fatal.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (int signo : kFatalSignals) install(signo, fatal);

  if (policy == SignalPolicy::kBatch) {
    for (int signo : kStopSignals) install(signo, fatal);
    install(SIGPIPE, fatal);
    signal(SIGXFSZ, SIG_IGN);
  } else {
    // No SA_RESTART: a wait for a key is interrupted, and the keyboard looks
    // at the note.
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    stop.sa_mask = all;
    stop.sa_flags = 0;
    for (int signo : kStopSignals) install(signo, stop);
    for (int signo : kIgnoredSignals) signal(signo, SIG_IGN);
    // Restarted system calls: nothing but the wait for a key needs to see
    // them, and poll(2) is never restarted.
    struct sigaction redraw {};
    redraw.sa_handler = onRedrawSignal;
    sigemptyset(&redraw.sa_mask);
    sigaddset(&redraw.sa_mask, SIGCONT);
    sigaddset(&redraw.sa_mask, SIGWINCH);
    redraw.sa_flags = SA_RESTART;
    for (int signo : {SIGCONT, SIGWINCH}) install(signo, redraw);
  }

  previousTerminate = std::set_terminate(onTerminate);
}

int stopSignal() {
  return noted;
}

int redrawSignals() {
  return redraws;
}

bool waitUnlessStopped(int fd, short events) {
  Readiness readiness = Readiness::kInterrupted;
  while (readiness == Readiness::kInterrupted) readiness = waitReadyUnlessStopped(fd, events, -1);
  return readiness == Readiness::kReady;
}

Readiness waitReadyUnlessStopped(int fd, short events, int timeoutMs) {
  // The stop signals are held back while the note is looked at, and let
  // through only inside ppoll, which waits and lets them through at once.
  const sigset_t stops = stopSet();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &stops, &before);
  sigset_t during = before;
  for (int signo : kStopSignals) sigdelset(&during, signo);
  Readiness readiness = Readiness::kStopped;
  if (noted == 0) {
    pollfd p{fd, events, 0};
    timespec timeout{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1'000'000};
    const int n = ppoll(&p, 1, timeoutMs < 0 ? nullptr : &timeout, &during);
    const int error = errno;
    if (noted != 0) {
      readiness = Readiness::kStopped;
    } else if (n > 0) {
      readiness = Readiness::kReady;
    } else if (n == 0) {
      readiness = Readiness::kTimedOut;
    } else {
      readiness = error == EINTR ? Readiness::kInterrupted : Readiness::kFailed;
    }
    errno = error;
  }
  const int error = errno;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return readiness;
}

}  // namespace travero
