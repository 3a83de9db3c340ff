// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/memory_drives.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "support/piece_source.h"

namespace travero {

namespace {

Status badName() {
  return {StatusKind::kBadName, "Bad file name"};
}

Status notReady() {
  return {StatusKind::kDriveNotReady, "Drive not ready"};
}

// The name a typed name stands for among a memory disk's files.
std::string resolveIn(const std::map<std::string, std::string>& disk, const std::string& typed) {
  std::vector<std::string> names;
  names.reserve(disk.size());
  for (const auto& entry : disk) names.push_back(entry.first);
  return resolveName(names, typed);
}

// Bytes gather in contents_ and reach the disk only on commit, so a dropped writer leaves the old
// file as it was. It holds a reference to the drive's file map, which must outlive it.
class MemoryFileWriter : public FileWriter {
 public:
  MemoryFileWriter(std::map<std::string, std::string>& files, std::string name, size_t space)
      : files_(files), name_(std::move(name)), space_(space) {}

  Status write(std::string_view bytes) override {
    // contents_ never grows past space_, so the subtraction cannot wrap, while adding the sizes
    // could when space_ is SIZE_MAX. With room for 10 and 8 held, 3 more bytes fail and none of
    // them is kept.
    if (bytes.size() > space_ - contents_.size()) {
      return {StatusKind::kFailed, "No space left on device"};
    }
    contents_.append(bytes);
    return {};
  }
  Status commit() override {
    files_[name_] = contents_;
    return {};
  }
  Status commitNew() override {
    // Exactly that name, as the system sees names.
    if (files_.count(name_) != 0) return {StatusKind::kFileExists, "File exists"};
    return commit();
  }

 private:
  std::map<std::string, std::string>& files_;
  std::string name_;
  size_t space_;
  std::string contents_;
};

}  // namespace

MemoryDrives::MemoryDrives() {
  // Indexing alone makes the empty entry, and an entry is what makes a drive ready.
  files["A:"];
}

Status MemoryDrives::probe(const std::string& drive, const std::string& name) {
  auto disk = files.find(upperDrive(drive));
  // The drive is checked before the name and the name before the file, so a bad name on a missing
  // drive reports the drive.
  if (disk == files.end()) return notReady();
  if (isBadName(name)) return badName();
  return disk->second.count(resolveIn(disk->second, name))
             ? Status{}
             : Status{StatusKind::kFileNotFound, "No such file"};
}

Status MemoryDrives::openFile(const std::string& drive, const std::string& name,
                              std::unique_ptr<ByteSource>& reader) {
  Status found = probe(drive, name);
  if (!found.ok()) return found;
  // The probe has found both drive and file, so the indexing here and below adds no empty entry.
  auto& disk = files[upperDrive(drive)];
  const auto failure = readFailure.empty() ? testing::PieceSource::Failure::kNone
                                           : testing::PieceSource::Failure::kReadError;
  reader = std::make_unique<testing::PieceSource>(disk[resolveIn(disk, name)], readPiece, failure,
                                                  readFailureAfter, readFailure);
  return {};
}

Status MemoryDrives::create(const std::string& drive, const std::string& name,
                            std::unique_ptr<FileWriter>& writer) {
  std::string key = upperDrive(drive);
  auto disk = files.find(key);
  if (disk == files.end()) return notReady();
  if (isBadName(name)) return badName();
  if (writeProtected.count(key)) return {StatusKind::kWriteProtected, "Read-only file system"};
  auto space = spaceLeft.find(key);
  size_t room = space == spaceLeft.end() ? SIZE_MAX : space->second;
  writer = std::make_unique<MemoryFileWriter>(disk->second, resolveIn(disk->second, name), room);
  // Put in after the name was resolved and the writer made, so the writer does not know of it:
  // commitNew then fails with kFileExists if the names are the same, while commit would overwrite
  // the file.
  if (auto other = madeMeanwhile.find(name); other != madeMeanwhile.end()) {
    disk->second[name] = other->second;
  }
  return {};
}

std::vector<RescuePlace> MemoryDrives::rescuePlaces() const {
  return places;
}

Status MemoryDrives::list(const std::string& drive, const std::string& pattern,
                          FileListing& listing) {
  auto disk = files.find(upperDrive(drive));
  if (disk == files.end()) return notReady();
  listing = FileListing{};
  listing.directory = upperDrive(drive) + "\\";
  for (const auto& [file, text] : disk->second) {
    if (matchesPattern(file, pattern)) listing.names.push_back(file);
  }
  // The map orders names by character code, Z before a; the listing ignores case and puts a before
  // Z.
  std::sort(listing.names.begin(), listing.names.end(), lessIgnoringCase);
  listing.freeBytes = freeBytes;
  return {};
}

Status readWholeFile(Drives& drives, const std::string& drive, const std::string& name,
                     std::string& contents) {
  std::unique_ptr<ByteSource> reader;
  Status opened = drives.openFile(drive, name, reader);
  if (!opened.ok()) return opened;
  // Pieces are gathered here and handed over only at the end, so a read that fails halfway leaves
  // the caller's contents as they were.
  std::string all;
  char piece[4096];
  for (;;) {
    size_t got = 0;
    Status read = reader->read(piece, sizeof piece, got);
    if (!read.ok()) return read;
    if (got == 0) break;
    all.append(piece, got);
  }
  contents = std::move(all);
  return {};
}

}  // namespace travero
