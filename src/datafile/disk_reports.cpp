// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile/disk_reports.h"

#include <algorithm>

#include "core/number_text.h"
#include "platform/status_report.h"

namespace travero {

namespace {

// Asks the drive for the matching names and prints them in rows across the screen, then the free
// bytes. A drive that is not ready is answered here in its own words; other failures go through
// reportDiskFailure, and either way no listing follows.
constexpr size_t kScreenWidth = 80;

}  // namespace

void printFileListing(Console& console, Drives& drives, const std::string& drive,
                      const std::string& pattern) {
  FileListing listing;
  Status result = drives.list(drive, pattern, listing);
  if (result.kind() == StatusKind::kDriveNotReady) {
    console.printLine("Youse ain't got no " + drive + " drive nowheres");
    return;
  }
  if (!result.ok()) {
    reportDiskFailure(console, "list", drive + pattern, result);
    return;
  }
  console.printLine("Directory of " + drive + " " + listing.directory);
  if (listing.names.empty()) {
    console.printLine(pattern.empty() ? "No files" : "No " + drive + pattern + " files");
  }
  // Columns as wide as the longest name and two blanks, at least a print zone.
  size_t width = 14;
  for (const std::string& name : listing.names) width = std::max(width, name.size() + 2);
  // A longest name of 12 characters gives width 14 and 5 columns. One of 79 gives 80 / 81 = 0,
  // raised to 1 so that the loop below still advances.
  size_t columns = std::max<size_t>(1, kScreenWidth / width);
  for (size_t first = 0; first < listing.names.size(); first += columns) {
    std::string row;
    for (size_t i = first; i < std::min(first + columns, listing.names.size()); ++i) {
      // Pads to the column's start; names are at least two shorter than width, so this cuts
      // nothing off.
      if (!row.empty()) row.resize((i - first) * width, ' ');
      row += listing.names[i];
    }
    console.printLine(row);
  }
  console.printLine(wholeNumberText(static_cast<long>(listing.freeBytes)) + "Bytes free");
}

void reportDiskFailure(Console& console, const std::string& action, const std::string& fullName,
                       const Status& result) {
  reportStatus(console, action + " " + fullName, result);
}

}  // namespace travero
