#include "datafile/save_dialogue.h"

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/program_identity.h"
#include "datafile/disk_reports.h"
#include "datafile/state_file.h"

namespace travero {

namespace {

void driveNotReady(ProgramState& state, Console& console) {
  console.printLine("Waddya mean, drive " + state.dataDrive + "?");
  pauseForKey(console);
}

}  // namespace

bool writeSurveyFile(ProgramState& state, Platform& platform, const DataFileName& file) {
  Console& console = platform.console;
  const Status result = saveSurveyFile(state, platform.drives, file.drive, file.file,
                                       [&] { console.printLine(kProgramTitle); });
  if (result.ok()) return true;
  switch (result.kind()) {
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

bool saveDialogue(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  printFileDefaults(state, console);
  const std::string typed = promptText(console, "Whacha name it", PromptMark::kWithQuestionMark);
  if (typed.empty()) return false;
  const DataFileName file = dataFileNamed(state, typed);
  Status exists = platform.drives.probe(file.drive, file.file);
  switch (exists.kind()) {
    case StatusKind::kOk:
      console.print("Overwrite file? N");
      if (askKey(console) != "Y") return false;
      break;
    case StatusKind::kFileNotFound:
      break;
    case StatusKind::kDriveNotReady:
      driveNotReady(state, console);
      return false;
    default:
      reportDiskFailure(console, "write", file.full(), exists);
      return false;
  }
  return writeSurveyFile(state, platform, file);
}

void writeFileCommand(ProgramState& state, Platform& platform) {
  saveDialogue(state, platform);
}

}  // namespace travero
