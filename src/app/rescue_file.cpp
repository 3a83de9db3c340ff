#include "app/rescue_file.h"

#include <memory>
#include <new>

#include "datafile/survey_format.h"
#include "datafile/survey_reader.h"

namespace travero {

namespace {

constexpr int kNames = 1000;

// The file written as W writes it, a piece at a time. The run is ending
// because something went wrong already: no memory for the pieces is one
// more failure to tell, not an exception to end on.
Status writeSurvey(const ProgramState& state, Drives& drives, const std::string& name) {
  try {
    std::unique_ptr<FileWriter> writer;
    Status result = drives.create(std::string(kRescueDrive), name, writer);
    if (result.ok()) result = writer->write(fileTitleLine());
    if (result.ok()) result = writeSurveyBody(state, *writer);
    if (result.ok()) result = writer->commit();
    return result;
  } catch (const std::bad_alloc&) {
    return memoryFailure();
  }
}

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
    return writeSurvey(state, drives, candidate);
  }
  // Not one name could be looked at: the drive's own fault is the reason.
  if (!seenFile && !unseen.ok()) return unseen;
  return {StatusKind::kFailed,
          "no name from " + rescueFileName(0) + " to " + rescueFileName(kNames - 1) + " is free"};
}

}  // namespace travero
