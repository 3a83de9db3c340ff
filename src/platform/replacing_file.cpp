// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/replacing_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/descriptor_writes.h"
#include "platform/temporary_files.h"

namespace travero {

namespace {

class ReplacingWriter : public FileWriter {
 public:
  ReplacingWriter(int fd, std::string temporary, std::string target, std::string directory,
                  int ticket)
      : fd_(fd),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        directory_(std::move(directory)),
        ticket_(ticket) {}
  ~ReplacingWriter() override { discard(); }
  ReplacingWriter(const ReplacingWriter&) = delete;
  ReplacingWriter& operator=(const ReplacingWriter&) = delete;

  // The room is taken as the file's size (room past its end would not be
  // given back by every file system), which finishBytes() then cuts to
  // what was written. A file system without fallocate takes nothing; one
  // that failed for want of room may have taken a part.
  void reserve(size_t bytes) override {
    if (fd_ < 0 || bytes == 0) return;
    const auto end = static_cast<off_t>(written_ + buffer_.size());
    if (fallocate(fd_, 0, end, static_cast<off_t>(bytes)) != 0 &&
        (errno == EOPNOTSUPP || errno == ENOSYS)) {
      return;
    }
    reserved_ = true;
  }

  // Small pieces gather in the buffer; a large one goes straight to the
  // file, so a save is a few large writes and never a copy of the file.
  Status write(std::string_view bytes) override {
    if (fd_ < 0) return {StatusKind::kFailed, "File not open"};
    if (buffer_.size() + bytes.size() < kFlushAt) {
      buffer_.append(bytes);
      return {};
    }
    Status flushed = flush();
    if (!flushed.ok()) return flushed;
    int error = 0;
    if (!writeAll(fd_, bytes, error)) return failed(error);
    startWriteback(bytes.size());
    return {};
  }

  Status commit() override {
    Status finished = finishBytes();
    if (!finished.ok()) return finished;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return failed(errno);
    placed();
    return {};
  }

  Status commitNew() override {
    Status finished = finishBytes();
    if (!finished.ok()) return finished;
    // Atomic where the file system can; else a second name for the file,
    // which is as sure; else the name taken first by an empty file of our
    // own, which a crash in between would leave behind.
    if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EEXIST) return exists();
      if (errno != EINVAL && errno != ENOSYS) return failed(errno);
      if (link(temporary_.c_str(), target_.c_str()) == 0) {
        unlink(temporary_.c_str());
      } else {
        if (errno == EEXIST) return exists();
        const int placeholder =
            open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (placeholder < 0) return errno == EEXIST ? exists() : failed(errno);
        close(placeholder);
        if (rename(temporary_.c_str(), target_.c_str()) != 0) {
          const int error = errno;
          unlink(target_.c_str());  // our own placeholder
          return failed(error);
        }
      }
    }
    placed();
    return {};
  }

 private:
  static constexpr size_t kFlushAt = 1 << 16;

  // Every byte on the disk and the file closed; done once.
  Status finishBytes() {
    if (fd_ < 0)
      return temporary_.empty() ? Status{StatusKind::kFailed, "File not open"} : Status{};
    Status flushed = flush();
    if (!flushed.ok()) return flushed;
    if (reserved_ && ftruncate(fd_, static_cast<off_t>(written_)) != 0) return failed(errno);
    if (fsync(fd_) != 0) return failed(errno);
    const int fd = std::exchange(fd_, -1);
    if (close(fd) != 0) return failed(errno);
    return {};
  }

  // The temporary file is now the named file.
  void placed() {
    temporary_.clear();
    forgetTemporaryFile(std::exchange(ticket_, -1));
    // The new name itself should survive a power cut too.
    int dir = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }

  static Status exists() { return {StatusKind::kFileExists, std::strerror(EEXIST)}; }

  Status flush() {
    int error = 0;
    if (!writeAll(fd_, buffer_, error)) return failed(error);
    startWriteback(buffer_.size());
    buffer_.clear();
    return {};
  }

  // The disk starts on the bytes just written while the next are made, so
  // that commit's fsync finds most of them written. Only a head start: a
  // failure here is met again, and reported, by the fsync.
  void startWriteback(size_t bytes) {
    if (bytes == 0) return;  // a length of 0 would mean the whole rest of the file
    sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(bytes),
                    SYNC_FILE_RANGE_WRITE);
    written_ += bytes;
  }

  // The error comes in by value, so the system calls in discard() cannot change what is reported.
  // The writer is unusable afterwards: further calls answer "File not open".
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
  size_t written_ = 0;     // bytes handed to the file so far
  bool reserved_ = false;  // room taken past them, which finishBytes() gives back
};

}  // namespace

Status statusOfErrno(int error, bool writing) {
  std::string reason = std::strerror(error);
  if (error == ENOENT) return {StatusKind::kFileNotFound, reason};
  if (error == ENAMETOOLONG) return {StatusKind::kBadName, reason};
  if (writing && (error == EACCES || error == EPERM || error == EROFS)) {
    return {StatusKind::kWriteProtected, reason};
  }
  return {StatusKind::kFailed, reason};
}

Status writeFailure(int error) {
  Status result = statusOfErrno(error, true);
  // While writing, ENOENT does not mean that a file to be read is missing, so it becomes a general
  // failure.
  if (result.kind() == StatusKind::kFileNotFound) return {StatusKind::kFailed, result.message()};
  return result;
}

Status createReplacing(const std::string& directory, const std::string& target,
                       std::unique_ptr<FileWriter>& writer, mode_t mode) {
  std::string temporary;
  int fd = -1;
  int ticket = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = directory + "/.travero-" + std::to_string(getpid()) + "-" +
                std::to_string(attempt) + ".tmp";
    // Noted before it exists, so that no signal finds it unknown.
    ticket = noteTemporaryFile(temporary);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) forgetTemporaryFile(ticket);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) return writeFailure(errno);
  }
  // A replaced file keeps its permissions.
  struct stat old;
  if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
  writer = std::make_unique<ReplacingWriter>(fd, temporary, target, directory, ticket);
  return {};
}

}  // namespace travero
