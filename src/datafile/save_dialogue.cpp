// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile/save_dialogue.h"

#include <functional>

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/program_identity.h"
#include "datafile/disk_reports.h"
#include "datafile/state_file.h"

namespace travero {

namespace {

// Asks for a name, probes the drive for it and passes the write to saveSurveyFile. What the probe
// finds decides when the overwrite question comes: before any byte is written, or only if the file
// turns up during the write. Failures are told on the console here, so callers get just a bool.
void driveNotReady(ProgramState& state, Console& console) {
  console.printLine("Waddya mean, drive " + state.dataDrive + "?");
  pauseForKey(console);
}

// Writes the file; `mayReplace` as saveSurveyFile takes it.
bool writeFile(ProgramState& state, Platform& platform, const DataFileName& file,
               const std::function<bool()>& mayReplace) {
  Console& console = platform.console;
  const Status result = saveSurveyFile(
      state, platform.drives, file.drive, file.file, [&] { console.printLine(kProgramTitle); },
      mayReplace);
  if (result.ok()) return true;
  switch (result.kind()) {
    case StatusKind::kFileExists:  // not to be replaced: nothing more to say
      break;
    case StatusKind::kWriteProtected:
      console.printLine(kWriteProtectMessage);
      pauseForKey(console);
      break;
    case StatusKind::kDriveNotReady:
      driveNotReady(state, console);
      break;
    default:
      reportDiskFailure(console, "write", file.full(), result);
      break;
  }
  return false;
}

bool mayOverwrite(Console& console) {
  console.print("Overwrite file? N");
  // The N in the prompt is only printed; any answer other than "Y" counts as a refusal.
  return askKey(console) == "Y";
}

}  // namespace

bool writeSurveyFile(ProgramState& state, Platform& platform, const DataFileName& file) {
  // The empty function means no question is asked: a file of that name is replaced, so callers
  // must have settled that beforehand.
  return writeFile(state, platform, file, {});
}

bool saveDialogue(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  printFileDefaults(state, console);
  const std::string typed = promptText(console, "Whacha name it", PromptMark::kWithQuestionMark);
  // An empty name gives up before the drive is touched, with the same false as a refusal or a
  // failure.
  if (typed.empty()) return false;
  const DataFileName file = dataFileNamed(state, typed);
  Status exists = platform.drives.probe(file.drive, file.file);
  switch (exists.kind()) {
    case StatusKind::kOk:
      if (!mayOverwrite(console)) return false;
      // The user has just agreed, so the write must not ask a second time.
      return writeSurveyFile(state, platform, file);
    case StatusKind::kFileNotFound:
      // Another program may make the file while this one writes: then the
      // question comes after all, once the bytes are written.
      return writeFile(state, platform, file, [&] { return mayOverwrite(console); });
    case StatusKind::kDriveNotReady:
      driveNotReady(state, console);
      return false;
    default:
      reportDiskFailure(console, "write", file.full(), exists);
      return false;
  }
}

void writeFileCommand(ProgramState& state, Platform& platform) {
  // The result can be dropped: saveDialogue has already reported any failure.
  saveDialogue(state, platform);
}

}  // namespace travero
