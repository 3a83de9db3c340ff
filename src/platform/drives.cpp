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
#include "platform/descriptor_writes.h"
#include "platform/temporary_files.h"
#include "platform/text_screen.h"

extern char** environ;

namespace travero {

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

// What an errno means for a file command. Only creating and writing can meet
// a write-protected disk; the same errors while reading are other failures.
Status fromErrno(int error, bool writing) {
  std::string reason = std::strerror(error);
  if (error == ENOENT) return {StatusKind::kFileNotFound, reason};
  if (error == ENAMETOOLONG) return {StatusKind::kBadName, reason};
  if (writing && (error == EACCES || error == EPERM || error == EROFS)) {
    return {StatusKind::kWriteProtected, reason};
  }
  return {StatusKind::kFailed, reason};
}

// A failure while writing. The file was being made, so a missing name means
// the directory went away: that is no "file not found".
Status writeFailure(int error) {
  Status result = fromErrno(error, true);
  if (result.kind() == StatusKind::kFileNotFound) return {StatusKind::kFailed, result.message()};
  return result;
}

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
  if (stat((directory + "/" + typed).c_str(), &info) == 0) return typed;
  return resolveName(directoryNames(directory), typed);
}

class RealFileWriter : public FileWriter {
 public:
  RealFileWriter(int fd, std::string temporary, std::string target, std::string directory,
                 int ticket)
      : fd_(fd),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        directory_(std::move(directory)),
        ticket_(ticket) {}
  ~RealFileWriter() override { discard(); }
  RealFileWriter(const RealFileWriter&) = delete;
  RealFileWriter& operator=(const RealFileWriter&) = delete;

  // Small pieces gather in the buffer; a large one goes straight to the
  // file, so a save is a few large writes and never a copy of the file.
  Status write(std::string_view bytes) override {
    if (fd_ < 0) return {StatusKind::kFailed, "File not open"};
    if (buffer_.size() + bytes.size() < kFlushAt) {
      buffer_.append(bytes);
      return ok();
    }
    Status flushed = flush();
    if (!flushed.ok()) return flushed;
    int error = 0;
    if (!writeAll(fd_, bytes, error)) return failed(error);
    return ok();
  }

  Status commit() override {
    if (fd_ < 0) return {StatusKind::kFailed, "File not open"};
    Status flushed = flush();
    if (!flushed.ok()) return flushed;
    if (fsync(fd_) != 0) return failed(errno);
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return failed(errno);
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return failed(errno);
    temporary_.clear();
    forgetTemporaryFile(std::exchange(ticket_, -1));
    // The rename itself should survive a power cut too.
    int dir = open(directory_.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return ok();
  }

 private:
  static constexpr size_t kFlushAt = 1 << 16;

  Status flush() {
    int error = 0;
    if (!writeAll(fd_, buffer_, error)) return failed(error);
    buffer_.clear();
    return ok();
  }

  Status failed(int error) {
    Status result = writeFailure(error);
    discard();
    return result;
  }

  void discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    forgetTemporaryFile(std::exchange(ticket_, -1));
  }

  int fd_;
  std::string temporary_;
  std::string target_;
  std::string directory_;
  int ticket_;  // the temporary file as the fatal-signal handlers know it
  std::string buffer_;
};

}  // namespace

bool matchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return true;
  if (pattern.front() != '*') return sameIgnoringCase(name, pattern);
  std::string_view tail = pattern.substr(1);
  return name.size() >= tail.size() &&
         sameIgnoringCase(name.substr(name.size() - tail.size()), tail);
}

std::string resolveName(const std::vector<std::string>& existing, const std::string& typed) {
  for (const std::string& name : existing) {
    if (name == typed) return name;
  }
  for (const std::string& name : existing) {
    if (sameIgnoringCase(name, typed)) return name;
  }
  return typed;
}

RealDrives::RealDrives(std::map<char, std::string> directories)
    : directories_(std::move(directories)) {}

RealDrives RealDrives::fromEnvironment() {
  static constexpr std::string_view kPrefix = "TRAVERO_DRIVE_";
  std::map<char, std::string> directories;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text = *entry;
    if (text.substr(0, kPrefix.size()) != kPrefix) continue;
    text.remove_prefix(kPrefix.size());
    if (text.size() < 2 || text[1] != '=') continue;
    directories[upperAscii(text[0])] = std::string(text.substr(2));
  }
  return RealDrives(std::move(directories));
}

Status RealDrives::directoryOf(const std::string& drive, std::string& directory) const {
  if (drive.size() != 2 || drive[1] != ':') return notReady();
  char letter = upperAscii(drive[0]);
  auto found = directories_.find(letter);
  if (found != directories_.end()) {
    directory = found->second;
  } else if (letter == 'A') {
    // Not `= "."`: assigning a literal trips a false -Wrestrict in g++ 12 at -O3.
    directory = std::string(".");
  } else {
    return notReady();
  }
  if (directory.empty()) return notReady();
  struct stat info;
  if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return notReady();
  return ok();
}

Status RealDrives::pathOf(const std::string& drive, const std::string& name, std::string& directory,
                          std::string& path) const {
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
  if (opened.ok()) reader = std::move(file);
  return opened;
}

Status RealDrives::probe(const std::string& drive, const std::string& name) {
  std::unique_ptr<ByteSource> reader;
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
    return fromErrno(errno, true);
  }
  std::string temporary;
  int fd = -1;
  int ticket = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = directory + "/.travero-" + std::to_string(getpid()) + "-" +
                std::to_string(attempt) + ".tmp";
    // Noted before it exists, so that no signal finds it unknown.
    ticket = noteTemporaryFile(temporary);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) forgetTemporaryFile(ticket);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) return writeFailure(errno);
  }
  // A replaced file keeps its permissions.
  struct stat old;
  if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
  writer = std::make_unique<RealFileWriter>(fd, temporary, target, directory, ticket);
  return ok();
}

Status RealDrives::list(const std::string& drive, const std::string& pattern,
                        FileListing& listing) {
  std::string directory;
  Status ready = directoryOf(drive, directory);
  if (!ready.ok()) return ready;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return fromErrno(errno, false);
  FileListing found;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // Names beginning with a point are hidden, as everywhere on this system;
    // that also hides a save still being written.
    if (name.empty() || name[0] == '.' || !matchesPattern(name, pattern)) continue;
    struct stat info;
    if (fstatat(dirfd(dir), name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
    found.names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(found.names.begin(), found.names.end(), lessIgnoringCase);
  char* absolute = realpath(directory.c_str(), nullptr);
  found.directory = absolute != nullptr ? absolute : directory;
  std::free(absolute);
  struct statvfs space;
  if (statvfs(directory.c_str(), &space) == 0) {
    found.freeBytes = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
  }
  listing = std::move(found);
  return ok();
}

}  // namespace travero
