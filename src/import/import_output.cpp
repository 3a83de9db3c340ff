// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/import_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/descriptor_writes.h"
#include "platform/replacing_file.h"

namespace travero {

namespace {

Status failure(int error) {
  return {StatusKind::kFailed, std::strerror(error)};
}

std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a link leads to; a link to nothing yet leads to the name it
// holds, which the output then creates.
std::string followed(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  char target[PATH_MAX];
  const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
  if (length <= 0) return path;
  const std::string name(target, static_cast<size_t>(length));
  return name.starts_with('/') ? name : directoryOf(path) + "/" + name;
}

// A FIFO or a device takes the bytes as they come: it cannot be renamed
// over, and replacing it would break what reads it.
Status writeThrough(const std::string& path, std::string_view contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return failure(errno);
  int error = 0;
  const bool written = writeAll(fd, contents, error);
  if (::close(fd) != 0 && written) return failure(errno);
  return written ? Status{} : failure(error);
}

}  // namespace

Status refuseInputAsOutput(const std::string& path, const std::vector<ProtectedInput>& inputs) {
  struct stat out {};
  if (path == "-" || ::stat(path.c_str(), &out) != 0) return {};
  for (const ProtectedInput& input : inputs) {
    struct stat in {};
    if (::stat(input.path.c_str(), &in) == 0 && in.st_dev == out.st_dev &&
        in.st_ino == out.st_ino) {
      return {StatusKind::kFailed,
              "-o " + path + " is the " + input.what + ", which the survey file would replace"};
    }
  }
  return {};
}

Status writeSurveyOutput(const std::string& path, std::string_view contents,
                         std::ostream& standardOutput) {
  if (path == "-") {
    standardOutput.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    standardOutput.flush();
    return standardOutput ? Status{}
                          : Status{StatusKind::kFailed, "cannot write to standard output"};
  }
  const std::string target = followed(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return failure(EISDIR);
    if (!S_ISREG(info.st_mode)) return writeThrough(target, contents);
  }
  std::unique_ptr<FileWriter> writer;
  // A failure drops the writer, which removes the temporary file.
  Status result = createReplacing(directoryOf(target), target, writer);
  if (result.ok()) result = writer->write(contents);
  if (result.ok()) result = writer->commit();
  return result;
}

}  // namespace travero
