// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/program.h"

#include <signal.h>

#include <cerrno>
#include <exception>
#include <string>
#include <vector>

#include "app/command_menu.h"
#include "app/rescue_file.h"
#include "app/start_up.h"
#include "core/program_state.h"
#include "platform/signals.h"
#include "platform/terminal_session.h"

namespace travero {

namespace {

// How a run ends: the line that says why (none after Q), the exit status,
// whether the stations go to a rescue file, and whether a stop signal
// noted later may still change it.
struct Ending {
  std::string line;
  int status = 0;
  bool rescue = false;
  bool settled = false;
};

// Stopped by `signo`: told as the keyboards tell it, and rescued.
Ending stoppedBy(int signo, bool scripted) {
  const InputEnded stop(KeysEnded{KeysEnded::Reason::kStopSignal, signo}, scripted);
  return {std::string("travero: ") + stop.what(), stop.exitStatus(), true, true};
}

// A script that ends has said all it had to say; a person whose terminal
// went away, or a process told to stop, had not. A terminal's keys end or
// fail (EIO) only when the terminal is gone: that is a hang-up.
Ending keysEnded(const InputEnded& ended) {
  const KeysEnded& why = ended.why();
  if (why.reason == KeysEnded::Reason::kStopSignal) return stoppedBy(why.code, ended.scripted());
  const bool terminalGone = why.reason == KeysEnded::Reason::kEndOfInput ||
                            (why.reason == KeysEnded::Reason::kReadError && why.code == EIO);
  if (!ended.scripted() && terminalGone) return stoppedBy(SIGHUP, false);
  return {std::string("travero: ") + ended.what(), ended.exitStatus(), !ended.scripted(), false};
}

// What an exception said, where it is one that says anything.
std::string whatWasSaid(const std::exception_ptr& thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return {};
  }
}

// Ends the run. A stop signal noted before the run is over wins over the
// end of the keys and over Q. The rescue comes first, before anything is
// shown: once a stop is noted, what goes to the terminal goes only if it
// can go at once. Then the screen is finished (and, were that to fail, the
// terminal given back all the same) and the lines are said.
int endRun(Platform& platform, const ProgramState& state, std::ostream& errors, Ending ending) {
  const bool scripted = platform.console.scripted();
  std::vector<std::string> lines;
  bool rescued = false;
  auto settle = [&] {
    if (!ending.settled) {
      if (const int signo = stopSignal(); signo != 0) ending = stoppedBy(signo, scripted);
    }
    if (ending.rescue && !rescued && state.stationCount() > 0) {
      lines = rescueSurvey(state, platform.drives);
      rescued = true;
    }
  };
  settle();
  try {
    platform.console.finish();
  } catch (...) {
    TerminalSession::restore();
  }
  settle();  // a signal while the screen was finished still counts
  if (!ending.line.empty()) errors << ending.line << "\n";
  for (const std::string& line : lines) errors << line << "\n";
  errors.flush();
  return ending.status;
}

}  // namespace

std::string unexpectedErrorLine(const std::exception_ptr& thrown) {
  std::string line = "travero: stopped by an unexpected error";
  const std::string what = whatWasSaid(thrown);
  if (!what.empty()) line.append(": ").append(what);
  return line;
}

int runProgram(Platform& platform, std::ostream& errors) {
  ProgramState state;
  Ending ending;  // Q
  try {
    startUp(state, platform);
    commandMenu(state, platform);
  } catch (const InputEnded& ended) {
    ending = keysEnded(ended);
  } catch (...) {
    // Nothing should come this far; if it does, the survey is not lost
    // with the run.
    ending = {unexpectedErrorLine(std::current_exception()), kUnexpectedErrorStatus, true, true};
  }
  return endRun(platform, state, errors, ending);
}

}  // namespace travero
