/*
 * Drops the written bytes from the front of a view until it is empty; no bytes at all is success
 * without a write.
 */
#include "platform/descriptor_writes.h"

#include <unistd.h>

#include <cerrno>

namespace travero {

bool writeAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      // errno tells nothing when write returns 0.
      error = done < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(done));
  }
  return true;
}

bool writeAll(int fd, std::string_view bytes) {
  int error = 0;
  return writeAll(fd, bytes, error);
}

}  // namespace travero
