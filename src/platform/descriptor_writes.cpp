// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/descriptor_writes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "platform/signals.h"

namespace travero {

namespace {

constexpr size_t kBufferBytes = size_t{64} * 1024;

bool isPlainFile(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

bool isNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_NONBLOCK) != 0;
}

}  // namespace

bool writeAll(int fd, std::string_view bytes, int& error) {
  const bool mayWait = !isPlainFile(fd);
  const bool nonBlocking = mayWait && isNonBlocking(fd);
  while (!bytes.empty()) {
    size_t piece = bytes.size();
    if (mayWait && !nonBlocking) {
      // A blocking descriptor is written only once it takes bytes, and not
      // at all once a stop is noted: that write could wait for ever. The
      // note is looked at again right before the write, for a stop that
      // came as the wait ended; and a piece is no larger than PIPE_BUF,
      // which a pipe that says it takes bytes takes without waiting. A
      // terminal or a device may still keep a piece waiting: a stop ends
      // that wait, unless it came in the instant between the last look at
      // the note and the write (see printer.cpp).
      if (!waitUnlessStopped(fd, POLLOUT) || stopSignal() != 0) {
        error = EINTR;
        return false;
      }
      piece = std::min<size_t>(piece, PIPE_BUF);
    }
    const ssize_t done = ::write(fd, bytes.data(), piece);
    if (done > 0) {
      bytes.remove_prefix(static_cast<size_t>(done));
      continue;
    }
    if (done < 0 && errno == EINTR && (!mayWait || stopSignal() == 0)) continue;
    if (done < 0 && nonBlocking && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (stopSignal() == 0 && waitUnlessStopped(fd, POLLOUT)) continue;
      error = EINTR;
      return false;
    }
    error = done < 0 ? errno : EIO;
    return false;
  }
  return true;
}

bool writeAll(int fd, std::string_view bytes) {
  int error = 0;
  return writeAll(fd, bytes, error);
}

bool pollsHonestly(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ||
                                   (S_ISCHR(info.st_mode) && isatty(fd) != 0));
}

int nonBlockingTwin(int fd) {
  if (!pollsHonestly(fd)) return fd;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const int twin = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (twin >= 0 && pollsHonestly(twin)) return twin;
  if (twin >= 0) ::close(twin);
  return fd;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  pending_.push_back(traits_type::to_char_type(c));
  if (pending_.size() >= kBufferBytes) sync();
  return c;
}

std::streamsize DescriptorBuffer::xsputn(const char* s, std::streamsize n) {
  pending_.append(s, static_cast<size_t>(n));
  if (pending_.size() >= kBufferBytes) sync();
  return n;
}

int DescriptorBuffer::sync() {
  // What a reader that went away or a stop leaves unwritten is dropped:
  // there is nobody to show it to.
  if (!pending_.empty()) writeAll(fd_, pending_);
  pending_.clear();
  return 0;
}

}  // namespace travero
