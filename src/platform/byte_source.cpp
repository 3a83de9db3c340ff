// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace travero {

// Supplies bytes in order from a descriptor or from memory through one read call. Opening checks
// the descriptor first and hands it to a source that owns it; until then each failure path must
// close it itself. Every read moves the position on.
Status FileSource::open(const std::string& path, std::unique_ptr<FileSource>& source) {
  // Not blocking, so that a pipe cannot hang the open; only a plain file is
  // read (a pipe or a device could block or never end).
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    StatusKind kind = error == ENOENT         ? StatusKind::kFileNotFound
                      : error == ENAMETOOLONG ? StatusKind::kBadName
                                              : StatusKind::kFailed;
    return {kind, std::strerror(error)};
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    bool directory = S_ISDIR(info.st_mode);
    close(fd);
    return {StatusKind::kFailed, directory ? std::strerror(EISDIR) : "Not a regular file"};
  }
  // Only the open had to avoid blocking; the reads that follow use the descriptor in blocking
  // mode.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  source = std::make_unique<FileSource>(fd, true);
  return {};
}

FileSource::~FileSource() {
  if (owned_ && fd_ >= 0) close(fd_);
}

Status FileSource::read(char* into, size_t room, size_t& got) {
  got = 0;
  for (;;) {
    ssize_t done = ::read(fd_, into, room);
    if (done >= 0) {
      got = static_cast<size_t>(done);
      return {};
    }
    // EINTR means a signal came before any byte was read, so the loop tries again.
    if (errno != EINTR) return {StatusKind::kFailed, std::strerror(errno)};
  }
}

Status MemorySource::read(char* into, size_t room, size_t& got) {
  got = std::min(room, rest_.size());
  // An empty view may have a null data pointer, which memcpy must not be given even for 0 bytes.
  if (got > 0) std::memcpy(into, rest_.data(), got);
  rest_.remove_prefix(got);
  return {};
}

}  // namespace travero
