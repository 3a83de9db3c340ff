// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "platform/ascii.h"
#include "platform/descriptor_writes.h"
#include "platform/replacing_file.h"

namespace travero {

namespace {

Status failure(std::string message) {
  return {StatusKind::kFailed, std::move(message)};
}

// A failure the system words, as the tools' lines word it: its first
// letter small ("no such file or directory").
Status systemFailure(const Status& failed) {
  std::string message = failed.message();
  if (!message.empty()) message[0] = lowerAscii(message[0]);
  return failure(std::move(message));
}

Status systemFailure(int error) {
  return systemFailure(failure(std::strerror(error)));
}

// The links a path may go through, as the kernel allows (ELOOP past it).
constexpr int kMostLinks = 40;

std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The descriptor a name stands for ("-", /dev/stdout, /dev/fd/N, ...), if
// it names one.
std::optional<int> descriptorNamed(const std::string& path) {
  if (path == "-" || path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(folder) || path.size() == folder.size() ||
        path.size() > folder.size() + 4) {
      continue;
    }
    int fd = 0;
    for (char c : path.substr(folder.size())) {
      if (c < '0' || c > '9') return std::nullopt;
      fd = fd * 10 + (c - '0');
    }
    return fd;
  }
  return std::nullopt;
}

// `path` with every symbolic link at its end followed; the last name may
// not exist yet (a link to a file still to be made).
Status followLinks(const std::string& path, std::string& followed, bool& linked) {
  followed = path;
  linked = false;
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (::lstat(followed.c_str(), &info) != 0) {
      return errno == ENOENT ? Status{} : systemFailure(errno);
    }
    if (!S_ISLNK(info.st_mode)) return {};
    if (hops == kMostLinks) return systemFailure(ELOOP);
    std::string target(static_cast<size_t>(info.st_size) + 1, '\0');
    const ssize_t length = ::readlink(followed.c_str(), target.data(), target.size());
    if (length < 0) return systemFailure(errno);
    target.resize(static_cast<size_t>(length));
    if (!target.starts_with('/')) target.insert(0, directoryOf(followed) + "/");
    followed = std::move(target);
    linked = true;
  }
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Refused when `output` is one of the inputs.
Status notAnInput(const struct stat& output, const OutputRules& rules) {
  for (const std::string& input : rules.inputs) {
    struct stat info {};
    if (::stat(input.c_str(), &info) == 0 && sameFile(info, output)) {
      return failure("is the file being read (" + input + "), which " + std::string(rules.work) +
                     " would destroy: nothing was written");
    }
  }
  return {};
}

bool endsWithIgnoringCase(const std::string& text, std::string_view end) {
  return text.size() >= end.size() &&
         sameIgnoringCase(std::string_view(text).substr(text.size() - end.size()), end);
}

// Whether the regular file at `path` begins with `start`; a file that
// cannot be read cannot tell, and is not refused for it.
bool beginsWith(const std::string& path, std::string_view start) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string first(start.size(), '\0');
  size_t got = 0;
  while (got < first.size()) {
    const ssize_t n = ::read(fd, first.data() + got, first.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return got == start.size() && first == start;
}

// How a refused output is named in its message: as given, or as the link
// `path` that leads to it.
std::string refusedOutput(const std::string& path, const std::string& followed) {
  return followed == path ? "is " : "is a link to " + followed + ", ";
}

// Refused when the output, `followed` once the links of `path` are
// followed, has a name of the kind the rules refuse.
Status notRefusedName(const std::string& path, const std::string& followed,
                      const OutputRules& rules) {
  const RefusedFiles& refused = rules.refused;
  if (refused.extension.empty() || !endsWithIgnoringCase(followed, refused.extension)) return {};
  return failure(refusedOutput(path, followed) + std::string(refused.kind) + "'s name (" +
                 std::string(refused.extension) + "), which " + std::string(rules.work) +
                 " never writes: give OUT another name");
}

// Refused when the existing regular file `followed` is of the kind the
// rules refuse by what it begins with.
Status notRefusedContents(const std::string& path, const std::string& followed,
                          const OutputRules& rules) {
  const RefusedFiles& refused = rules.refused;
  if (refused.start.empty() || !beginsWith(followed, refused.start)) return {};
  return failure(refusedOutput(path, followed) + std::string(refused.kind) + " (it begins \"" +
                 std::string(refused.start) + "\"), which " + std::string(rules.work) +
                 " would destroy: nothing was written");
}

Status writeDescriptor(int fd, std::string_view contents, std::ostream& standardOutput) {
  if (fd == 1) {
    errno = 0;
    standardOutput.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    standardOutput.flush();
    if (standardOutput) return {};
    const int cause = errno;
    return failure("cannot write to standard output" +
                   (cause != 0 ? ": " + systemFailure(cause).message() : ""));
  }
  int error = 0;
  return writeAll(fd, contents, error) ? Status{} : systemFailure(error);
}

Status writeStream(const std::string& path, std::string_view contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return systemFailure(errno);
  int error = 0;
  const bool written = writeAll(fd, contents, error);
  if (::close(fd) != 0 && written) error = errno;
  return written && error == 0 ? Status{} : systemFailure(error);
}

}  // namespace

Status decideOutput(const std::string& path, const OutputRules& rules, OutputTarget& target) {
  target = OutputTarget{};
  struct stat info {};
  if (std::optional<int> fd = descriptorNamed(path)) {
    target.descriptor = *fd;
    // A descriptor that is not open fails at the write, in its own words.
    return ::fstat(*fd, &info) == 0 ? notAnInput(info, rules) : Status{};
  }
  Status followed = followLinks(path, target.path, target.linked);
  if (!followed.ok()) return followed;
  target.kind = OutputKind::kFile;
  Status name = notRefusedName(path, target.path, rules);
  if (!name.ok()) return name;
  if (::stat(target.path.c_str(), &info) != 0) {
    // A new file; a missing directory is said when the file is made.
    return errno == ENOENT ? Status{} : systemFailure(errno);
  }
  if (S_ISDIR(info.st_mode)) return systemFailure(EISDIR);
  if (S_ISBLK(info.st_mode)) {
    return failure("is a block device (a disk), which " + std::string(rules.work) +
                   " would destroy");
  }
  if (!S_ISREG(info.st_mode)) target.kind = OutputKind::kStream;
  Status input = notAnInput(info, rules);
  if (!input.ok() || !S_ISREG(info.st_mode)) return input;
  return notRefusedContents(path, target.path, rules);
}

Status writeOutput(const OutputTarget& target, std::string_view contents,
                   std::ostream& standardOutput) {
  switch (target.kind) {
    case OutputKind::kDescriptor:
      return writeDescriptor(target.descriptor, contents, standardOutput);
    case OutputKind::kStream:
      return writeStream(target.path, contents);
    case OutputKind::kFile:
      break;
  }
  return FileInParts(target).finish(contents);
}

void FileInParts::write(std::string_view part) {
  if (!failure_.ok()) return;
  if (!writer_) {
    // A failure drops the writer, which removes the temporary file; OUT
    // stays as it was.
    const std::string directory = directoryOf(target_.path);
    const Status made = createReplacing(directory, target_.path, writer_);
    if (!made.ok()) {
      failure_ = target_.linked
                     ? failure("is a link to " + target_.path + ", whose directory " + directory +
                               " cannot be written: " + systemFailure(made).message())
                     : systemFailure(made);
      return;
    }
  }
  const Status written = writer_->write(part);
  if (!written.ok()) {
    failure_ = systemFailure(written);
    writer_.reset();
  }
}

Status FileInParts::finish(std::string_view rest) {
  write(rest);
  if (!failure_.ok()) return failure_;
  const Status committed = writer_->commit();
  writer_.reset();
  return committed.ok() ? committed : systemFailure(committed);
}

Status writeStandardOutput(std::string_view contents, std::ostream& standardOutput) {
  return writeDescriptor(1, contents, standardOutput);
}

}  // namespace travero
