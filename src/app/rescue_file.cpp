// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/rescue_file.h"

#include <string>

#include "datafile/state_file.h"

namespace travero {

namespace {

constexpr int kNames = 1000;

// The absolute name of `name` on `drive`, where the drive can say it.
std::string absoluteName(Drives& drives, const std::string& drive, const std::string& name) {
  FileListing listing;
  if (!drives.list(drive, name, listing).ok() || listing.directory.empty()) return {};
  return listing.directory + "/" + name;
}

// "travero: N stations could not be saved ... (why)", `where` saying where.
std::string notSaved(const std::string& stations, const std::string& where,
                     const std::string& why) {
  std::string line = stations;
  line.append(where).append(" (").append(why).append(")");
  return line;
}

}  // namespace

std::string rescueFileName(int n) {
  return "RESCUE" + (n == 0 ? std::string() : std::to_string(n)) + ".TRV";
}

Status writeRescueFile(const ProgramState& state, Drives& drives, std::string& name,
                       const std::string& drive) {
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
    Status written = saveSurveyFile(state, drives, drive, candidate, {}, [] { return false; });
    if (written.kind() != StatusKind::kFileExists) return written;
    seenFile = true;  // another program took the name meanwhile
  }
  // Not one name could be looked at: the drive's own fault is the reason.
  if (!seenFile && !unseen.ok()) return unseen;
  return {StatusKind::kFailed,
          "no name from " + rescueFileName(0) + " to " + rescueFileName(kNames - 1) + " is free"};
}

std::vector<std::string> rescueSurvey(const ProgramState& state, Drives& drives) {
  const int count = state.stationCount();
  const std::string stations =
      "travero: " + std::to_string(count) + (count == 1 ? " station" : " stations");
  std::vector<std::string> lines;
  std::string name;
  const std::string drive(kRescueDrive);
  Status written = writeRescueFile(state, drives, name, drive);
  if (written.ok()) {
    std::string line = stations + " saved in " + drive + name;
    const std::string absolute = absoluteName(drives, drive, name);
    if (!absolute.empty()) line += " (" + absolute + ")";
    lines.push_back(line);
    return lines;
  }
  lines.push_back(notSaved(stations, " could not be saved on drive " + drive, written.message()));
  for (const RescuePlace& place : drives.rescuePlaces()) {
    written = writeRescueFile(state, drives, name, place.drive);
    if (written.ok()) {
      const std::string absolute = absoluteName(drives, place.drive, name);
      lines.push_back(stations + " saved in " +
                      (absolute.empty() ? place.folder + "/" + name : absolute));
      return lines;
    }
    const std::string why =
        written.kind() == StatusKind::kDriveNotReady ? "no such folder" : written.message();
    lines.push_back(notSaved(stations, " could not be saved in " + place.folder, why));
  }
  return lines;
}

}  // namespace travero
