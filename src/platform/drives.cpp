// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/ascii.h"
#include "platform/replacing_file.h"
#include "platform/text_screen.h"

// Maps a drive prefix and a typed file name onto a path in a real directory, then opens, creates
// or lists files there. Opening, probing, creating and listing all go through directoryOf first,
// which picks the directory and checks that it exists. For a single file, pathOf then checks the
// name and looks for an existing one differing in case, so reading and writing settle on the same
// file. The directories are fixed at construction, and the calls keep no state between them, so
// each looks at the disk afresh.
extern char** environ;

namespace travero {

// The first letters that differ after upper-casing decide, then the length, so "AB" comes before
// "abc". The last plain comparison gives names equal but for case a fixed order: "Cave" before
// "cave".
bool lessIgnoringCase(const std::string& a, const std::string& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    char x = upperAscii(a[i]), y = upperAscii(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::string upperDrive(const std::string& drive) {
  std::string key = drive;
  for (char& c : key) c = upperAscii(c);
  return key;
}

bool isBadName(const std::string& name) {
  // A slash would lead out of the drive's directory, and the two dot names are directories
  // themselves.
  return name.empty() || name == "." || name == ".." || name.size() > NAME_MAX ||
         name.find('/') != std::string::npos || holdsControlCharacter(name);
}

namespace {

Status ok() {
  return {};
}

Status badName() {
  return {StatusKind::kBadName, "Bad file name"};
}

Status notReady() {
  return {StatusKind::kDriveNotReady, "Drive not ready"};
}

// The rescue places' names as drives: no typed drive has more than two
// characters.
constexpr std::string_view kHomePlace = "$HOME";
constexpr std::string_view kTemporaryPlace = "$TMPDIR";

// An unset variable and an empty one look the same to the callers; a null pointer must not reach
// the string constructor.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Sorted because readdir promises no order, and resolveName takes the first case-blind match. A
// directory that cannot be opened gives an empty list, which leaves the typed name as it is.
std::vector<std::string> directoryNames(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// The name on disk for `typed` in `directory`.
std::string resolveOnDisk(const std::string& directory, const std::string& typed) {
  struct stat info;
  // An exact hit saves reading the whole directory.
  if (stat((directory + "/" + typed).c_str(), &info) == 0) return typed;
  return resolveName(directoryNames(directory), typed);
}

}  // namespace

bool matchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return true;
  if (pattern.front() != '*') return sameIgnoringCase(name, pattern);
  std::string_view tail = pattern.substr(1);
  // The length check comes first: for a name shorter than the tail the subtraction would wrap
  // round. With "*.txt", "notes.TXT" is compared from its position 5 on.
  return name.size() >= tail.size() &&
         sameIgnoringCase(name.substr(name.size() - tail.size()), tail);
}

std::string resolveName(const std::vector<std::string>& existing, const std::string& typed) {
  // Exact matches get a pass of their own, so that with "CAVE" and "cave" present, typing "cave"
  // finds the second, while "Cave" falls to the first.
  for (const std::string& name : existing) {
    if (name == typed) return name;
  }
  for (const std::string& name : existing) {
    if (sameIgnoringCase(name, typed)) return name;
  }
  return typed;
}

RealDrives::RealDrives(std::map<char, std::string> directories, std::string home,
                       std::string temporary)
    : directories_(std::move(directories)),
      home_(std::move(home)),
      temporary_(std::move(temporary)) {}

RealDrives RealDrives::fromEnvironment() {
  static constexpr std::string_view kPrefix = "TRAVERO_DRIVE_";
  std::map<char, std::string> directories;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text = *entry;
    if (text.substr(0, kPrefix.size()) != kPrefix) continue;
    text.remove_prefix(kPrefix.size());
    // After the prefix, "TRAVERO_DRIVE_b=/data" leaves "b=/data": one character, the equals sign,
    // then the directory stored under 'B'. Longer drive names are passed over.
    if (text.size() < 2 || text[1] != '=') continue;
    directories[upperAscii(text[0])] = std::string(text.substr(2));
  }
  std::string temporary = variable("TMPDIR");
  if (temporary.empty()) temporary = "/tmp";
  return RealDrives(std::move(directories), variable("HOME"), std::move(temporary));
}

std::vector<RescuePlace> RealDrives::rescuePlaces() const {
  std::vector<RescuePlace> places;
  if (!home_.empty()) places.push_back({std::string(kHomePlace), home_});
  if (!temporary_.empty()) places.push_back({std::string(kTemporaryPlace), temporary_});
  return places;
}

Status RealDrives::directoryOf(const std::string& drive, std::string& directory) const {
  // The rescue names are compared before the two-character check below, which would refuse them.
  if (drive == kHomePlace) {
    directory = home_;
  } else if (drive == kTemporaryPlace) {
    directory = temporary_;
  } else {
    if (drive.size() != 2 || drive[1] != ':') return notReady();
    char letter = upperAscii(drive[0]);
    auto found = directories_.find(letter);
    // A directory given for A: goes before the current directory.
    if (found != directories_.end()) {
      directory = found->second;
    } else if (letter == 'A') {
      // Not `= "."`: assigning a literal trips a false -Wrestrict in g++ 12 at -O3.
      directory = std::string(".");
    } else {
      return notReady();
    }
  }
  // Catches an empty home folder as well as a drive variable set to nothing.
  if (directory.empty()) return notReady();
  struct stat info;
  if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return notReady();
  return ok();
}

Status RealDrives::pathOf(const std::string& drive, const std::string& name, std::string& directory,
                          std::string& path) const {
  // The drive is checked before the name, so a bad name on a missing drive reports the drive.
  Status ready = directoryOf(drive, directory);
  if (!ready.ok()) return ready;
  if (isBadName(name)) return badName();
  path = directory + "/" + resolveOnDisk(directory, name);
  return ok();
}

Status RealDrives::openFile(const std::string& drive, const std::string& name,
                            std::unique_ptr<ByteSource>& reader) {
  std::string directory;
  std::string path;
  Status found = pathOf(drive, name, directory, path);
  if (!found.ok()) return found;
  std::unique_ptr<FileSource> file;
  Status opened = FileSource::open(path, file);
  // The caller's reader is replaced only after a successful open.
  if (opened.ok()) reader = std::move(file);
  return opened;
}

Status RealDrives::probe(const std::string& drive, const std::string& name) {
  std::unique_ptr<ByteSource> reader;
  // Existence is tested by really opening the file; the reader is dropped on return.
  return openFile(drive, name, reader);
}

Status RealDrives::create(const std::string& drive, const std::string& name,
                          std::unique_ptr<FileWriter>& writer) {
  std::string directory;
  std::string target;
  Status named = pathOf(drive, name, directory, target);
  if (!named.ok()) return named;
  // A file that may not be written is not replaced behind its back.
  if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0) {
    // Here errno comes from the W_OK check, the last call made. Replacing by rename needs write
    // permission on the directory, not on the old file, hence the explicit check.
    return statusOfErrno(errno, true);
  }
  return createReplacing(directory, target, writer, drive == kTemporaryPlace ? 0600 : 0666);
}

Status RealDrives::list(const std::string& drive, const std::string& pattern,
                        FileListing& listing) {
  std::string directory;
  Status ready = directoryOf(drive, directory);
  if (!ready.ok()) return ready;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return statusOfErrno(errno, false);
  FileListing found;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // Names beginning with a point are hidden, as everywhere on this system;
    // that also hides a save still being written.
    if (name.empty() || name[0] == '.' || !matchesPattern(name, pattern)) continue;
    struct stat info;
    // Links are followed, so a link to a plain file is listed, while folders and broken links are
    // left out.
    if (fstatat(dirfd(dir), name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
    found.names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(found.names.begin(), found.names.end(), lessIgnoringCase);
  char* absolute = realpath(directory.c_str(), nullptr);
  found.directory = absolute != nullptr ? absolute : directory;
  // realpath allocated this string; freeing null after a failure does nothing.
  std::free(absolute);
  struct statvfs space;
  if (statvfs(directory.c_str(), &space) == 0) {
    // Widened before multiplying, so that a large disk cannot overflow a narrower type: 1000
    // blocks of 4096 bytes give 4096000. If statvfs fails, the count stays 0 and the listing still
    // succeeds.
    found.freeBytes = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
  }
  listing = std::move(found);
  return ok();
}

}  // namespace travero
