// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/descriptor_writes.h"

namespace travero {

namespace {

// Whatever the system said, the surveyor's remedy is the same.
Status notReady() {
  return {StatusKind::kDeviceFault, "the printer is not ready"};
}

}  // namespace

FilePrinter::~FilePrinter() {
  if (fd_ >= 0) ::close(fd_);
}

std::string FilePrinter::configuredPath() {
  const char* named = std::getenv("TRAVERO_PRINTER");
  return named != nullptr && *named != '\0' ? named : "PRINTER.PRN";
}

Status FilePrinter::send(std::string_view bytes) {
  if (fd_ < 0) {
    // Not blocking while it opens: a pipe that nobody reads is a printer
    // that is not ready, not a program that hangs. A pipe stays so, and
    // writing waits for its reader only until a stop signal. A device,
    // whose driver may not say when it takes bytes, is written blocking,
    // a piece of at most PIPE_BUF bytes at a time, and a stop interrupts
    // the write that waits (descriptor_writes.h), with one window left: a
    // stop that comes in the instant between the last look at the note and
    // the write is not seen until the device takes that piece, which a
    // printer that never comes back on line never does.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) return notReady();
    if (!pollsHonestly(fd_)) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  }
  if (!writeAll(fd_, bytes)) {
    // Try opening again next time: the fault may have been mended.
    ::close(fd_);
    fd_ = -1;
    return notReady();
  }
  return {};
}

}  // namespace travero
