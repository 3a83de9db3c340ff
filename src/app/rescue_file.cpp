#include "app/rescue_file.h"

#include <memory>

#include "datafile/survey_format.h"

namespace travero {

namespace {

constexpr int kNames = 1000;

}  // namespace

std::string rescueFileName(int n) {
  return "RESCUE" + (n == 0 ? std::string() : std::to_string(n)) + ".TRV";
}

Status writeRescueFile(const ProgramState& state, Drives& drives, std::string& name) {
  const std::string drive(kRescueDrive);
  for (int n = 0; n < kNames; ++n) {
    const std::string candidate = rescueFileName(n);
    Status there = drives.probe(drive, candidate);
    if (there.kind() == StatusKind::kDriveNotReady) return there;
    // Anything there (a file, even one that cannot be read) keeps its name.
    if (there.kind() != StatusKind::kFileNotFound) continue;
    name = candidate;
    std::unique_ptr<FileWriter> writer;
    Status result = drives.create(drive, candidate, writer);
    if (result.ok()) result = writer->write(surveyFileText(state));
    if (result.ok()) result = writer->commit();
    return result;
  }
  return {StatusKind::kFailed,
          "no name from " + rescueFileName(0) + " to " + rescueFileName(kNames - 1) + " is free"};
}

}  // namespace travero
