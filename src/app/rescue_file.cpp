#include "app/rescue_file.h"

#include <string>

#include "datafile/state_file.h"

namespace travero {

namespace {

constexpr int kNames = 1000;

}  // namespace

std::string rescueFileName(int n) {
  return "RESCUE" + (n == 0 ? std::string() : std::to_string(n)) + ".TRV";
}

Status writeRescueFile(const ProgramState& state, Drives& drives, std::string& name) {
  const std::string drive(kRescueDrive);
  Status unseen;  // why a name could not be looked at, if one could not
  bool seenFile = false;
  for (int n = 0; n < kNames; ++n) {
    const std::string candidate = rescueFileName(n);
    Status there = drives.probe(drive, candidate);
    if (there.kind() == StatusKind::kDriveNotReady) return there;
    // Anything there (a file, even one that cannot be read) keeps its name.
    if (there.kind() != StatusKind::kFileNotFound) {
      seenFile = seenFile || there.ok();
      if (!there.ok() && unseen.ok()) unseen = there;
      continue;
    }
    name = candidate;
    // Written as W writes it. The run is ending because something went
    // wrong already: no memory for it is one more failure to tell.
    return saveSurveyFile(state, drives, drive, candidate);
  }
  // Not one name could be looked at: the drive's own fault is the reason.
  if (!seenFile && !unseen.ok()) return unseen;
  return {StatusKind::kFailed,
          "no name from " + rescueFileName(0) + " to " + rescueFileName(kNames - 1) + " is free"};
}

}  // namespace travero
