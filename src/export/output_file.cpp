#include "export/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "export/error_text.h"
#include "platform/descriptor_writes.h"
#include "platform/signals.h"
#include "platform/temporary_files.h"

namespace travero {

namespace {

// A hang-up or termination is looked at between pieces of this size, so
// that it stops a large write soon.
constexpr size_t kPiece = size_t{1} << 20;

// The mode a new file gets, or the old file's when OUT exists already.
mode_t modeFor(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  mode_t mask = ::umask(0);  // umask can only be read by setting it
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary file beside OUT, known to the fatal-signal handlers from
// before it exists until it is renamed or removed.
class TemporaryOutput {
 public:
  TemporaryOutput() = default;
  ~TemporaryOutput() { discard(); }
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  // Creates ".BASE.PID-N" in `directory` ("" or ending in "/"); errno on failure.
  int create(const std::string& directory, const std::string& base) {
    for (int attempt = 0;; ++attempt) {
      path_ = directory;
      path_ += '.';
      path_ += base;
      path_ += '.';
      path_ += std::to_string(::getpid());
      path_ += '-';
      path_ += std::to_string(attempt);
      ticket_ = noteTemporaryFile(path_);
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ >= 0) return 0;
      const int error = errno;
      forgetTemporaryFile(std::exchange(ticket_, -1));
      path_.clear();
      if (error != EEXIST || attempt > 100) return error;
    }
  }

  // Writes, flushes and closes the file; errno on failure, -1 when a
  // hang-up or termination came first.
  int finish(std::string_view contents, mode_t mode) {
    if (::fchmod(fd_, mode) != 0) return errno;
    while (!contents.empty()) {
      if (stopSignal() != 0) return -1;
      const std::string_view piece = contents.substr(0, std::min(contents.size(), kPiece));
      int error = 0;
      if (!writeAll(fd_, piece, error)) return error;
      contents.remove_prefix(piece.size());
    }
    if (::fsync(fd_) != 0) return errno;
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return errno;
    return stopSignal() != 0 ? -1 : 0;
  }

  // Renames the file over `target`; errno on failure.
  int rename(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    path_.clear();
    forgetTemporaryFile(std::exchange(ticket_, -1));
    return 0;
  }

 private:
  void discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    forgetTemporaryFile(std::exchange(ticket_, -1));
  }

  std::string path_;
  int fd_ = -1;
  int ticket_ = -1;
};

}  // namespace

std::string writeOutput(const std::string& path, std::string_view contents,
                        std::ostream& standardOutput) {
  if (path == "-") {
    standardOutput.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    standardOutput.flush();
    return standardOutput ? "" : "cannot write to standard output";
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return errorText(EISDIR);
  size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  TemporaryOutput temporary;
  int error = temporary.create(directory, base);
  if (error == 0) error = temporary.finish(contents, modeFor(path));
  if (error == 0) error = temporary.rename(path);
  if (error < 0) return "stopped by a signal before it was written";
  if (error != 0) return errorText(error);
  // The rename itself should survive a power cut too.
  int dir = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

}  // namespace travero
