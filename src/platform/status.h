// SPDX-License-Identifier: GPL-2.0-or-later
// The outcome of a device operation (a drive, the printer, the graphics
// screen): ok, or a kind that the commands word differently and a message
// in words. Never an exception.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace travero {

enum class StatusKind {
  kOk,
  kFileNotFound,
  kBadName,  // a name no file can have (empty, or with a path separator)
  kDriveNotReady,
  kWriteProtected,
  kFileExists,           // a file made new found one of its name there (FileWriter::commitNew)
  kDeviceFault,          // the printer cannot be opened or written
  kIncomplete,           // the device failed part way: some of the work was done
  kGraphicsUnavailable,  // the display cannot show the graphics mode
  kFailed,               // every other failure; the message words it
};

// The error codes the program's reports give.
inline constexpr int kDeviceFault = 25;
inline constexpr int kGraphicsUnavailable = 5;

class Status {
 public:
  Status() = default;  // ok
  Status(StatusKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  bool ok() const { return kind_ == StatusKind::kOk; }
  StatusKind kind() const { return kind_; }
  // What went wrong, in words ("No space left on device"); empty when ok.
  const std::string& message() const { return message_; }
  // The error code of the program's reports: kDeviceFault for the printer,
  // kGraphicsUnavailable for the graphics screen, 0 otherwise.
  int code() const {
    switch (kind_) {
      case StatusKind::kDeviceFault:
      case StatusKind::kIncomplete:
        return kDeviceFault;
      case StatusKind::kGraphicsUnavailable:
        return kGraphicsUnavailable;
      default:
        return 0;
    }
  }

 private:
  StatusKind kind_ = StatusKind::kOk;
  std::string message_;
};

// The status of work that memory ran out for: kFailed, "Cannot allocate
// memory", as any other failure the system words.
inline Status memoryFailure() {
  return {StatusKind::kFailed, std::strerror(ENOMEM)};
}

}  // namespace travero
