#include "app/program.h"

#include <exception>
#include <string>

#include "app/command_menu.h"
#include "app/rescue_file.h"
#include "app/start_up.h"
#include "core/program_state.h"
#include "platform/terminal_session.h"

namespace travero {

namespace {

// A script that ends has said all it had to say; a person whose terminal
// went away, or a process told to stop, had not.
bool needsRescue(const ProgramState& state, const InputEnded& ended) {
  return state.stationCount() > 0 &&
         (ended.why().reason == KeysEnded::Reason::kStopSignal || !ended.scripted());
}

void rescue(const ProgramState& state, Drives& drives, std::ostream& errors) {
  const int count = state.stationCount();
  const std::string stations = std::to_string(count) + (count == 1 ? " station" : " stations");
  std::string name;
  Status written = writeRescueFile(state, drives, name);
  if (!written.ok()) {
    errors << "travero: " << stations << " could not be saved on drive " << kRescueDrive << " ("
           << written.message() << ")\n";
    return;
  }
  errors << "travero: " << stations << " saved in " << kRescueDrive << name;
  FileListing listing;
  if (drives.list(std::string(kRescueDrive), name, listing).ok() && !listing.directory.empty()) {
    errors << " (" << listing.directory << "/" << name << ")";
  }
  errors << "\n";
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

// Ends a run that Q did not end: the screen finished (and, were that to
// fail too, the terminal given back all the same, so that the rescue is
// not lost to it), `line` said, and the table rescued where `save` says.
int endRun(Platform& platform, const ProgramState& state, std::ostream& errors,
           const std::string& line, bool save, int status) {
  try {
    platform.console.finish();
  } catch (...) {
    TerminalSession::restore();
  }
  errors << line << "\n";
  if (save) rescue(state, platform.drives, errors);
  errors.flush();
  return status;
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
  try {
    startUp(state, platform);
    commandMenu(state, platform);
  } catch (const InputEnded& ended) {
    return endRun(platform, state, errors, std::string("travero: ") + ended.what(),
                  needsRescue(state, ended), ended.exitStatus());
  } catch (...) {
    // Nothing should come this far; if it does, the survey is not lost
    // with the run.
    return endRun(platform, state, errors, unexpectedErrorLine(std::current_exception()),
                  state.stationCount() > 0, kUnexpectedErrorStatus);
  }
  platform.console.finish();
  return 0;
}

}  // namespace travero
