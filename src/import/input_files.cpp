// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/input_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/byte_source.h"
#include "survey_file/survey_reader.h"

namespace travero {

namespace {

// The longest header a survey file has: its title, a prefix no longer than
// the longest line R reads (1 MiB), and eleven short lines.
constexpr size_t kLongestHeader = size_t{2} << 20;  // 2 MiB

Status failure(std::string message) {
  return {StatusKind::kFailed, std::move(message)};
}

// The bytes of a source up to `limit`: a read that would pass it fails,
// saying `beyond`, so that no more than the limit is ever held. The first
// bytes are kept aside, for a look at the first line.
class LimitedSource : public ByteSource {
 public:
  LimitedSource(std::unique_ptr<ByteSource> source, size_t limit, std::string beyond)
      : source_(std::move(source)), limit_(limit), beyond_(std::move(beyond)) {}

  Status read(char* into, size_t room, size_t& got) override {
    got = 0;
    if (passed_) return failure(beyond_);
    // One byte past what the limit leaves tells whether the file goes on.
    Status read = source_->read(into, std::min(room, limit_ - taken_ + 1), got);
    if (!read.ok()) return read;
    if (start_.size() < kKeptStart) {
      start_.append(into, std::min(got, kKeptStart - start_.size()));
    }
    taken_ += got;
    if (taken_ <= limit_) return {};
    passed_ = true;
    got -= taken_ - limit_;
    return got > 0 ? Status{} : failure(beyond_);
  }

  // Whether the first line is `title` (with or without a CR before its LF).
  bool firstLineIs(std::string_view title) const {
    const size_t end = start_.find('\n');
    if (end == std::string::npos && start_.size() == kKeptStart) return false;
    std::string_view line = std::string_view(start_).substr(0, end);
    if (line.ends_with('\r') && end != std::string::npos) line.remove_suffix(1);
    return line == title;
  }

 private:
  static constexpr size_t kKeptStart = 64;  // more than the title line

  std::unique_ptr<ByteSource> source_;
  const size_t limit_;
  const std::string beyond_;
  size_t taken_ = 0;
  bool passed_ = false;
  std::string start_;
};

// The file at `path`, a plain file or a pipe, opened to be read no further
// than `limit` bytes (see LimitedSource).
Status openInput(const std::string& path, size_t limit, std::string beyond,
                 std::unique_ptr<LimitedSource>& input) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure(std::strerror(errno));
  struct stat info {};
  const bool stated = ::fstat(fd, &info) == 0;
  const int error = errno;
  if (!stated || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
    ::close(fd);
    if (!stated) return failure(std::strerror(error));
    if (S_ISDIR(info.st_mode)) return failure(std::strerror(EISDIR));
    return failure("is a device, not a file or a pipe");
  }
  input = std::make_unique<LimitedSource>(std::make_unique<FileSource>(fd, true), limit,
                                          std::move(beyond));
  return {};
}

}  // namespace

Status readBookFile(const std::string& path, std::string& text) {
  text.clear();
  std::unique_ptr<LimitedSource> source;
  Status opened = openInput(
      path, kLargestBook,
      "is larger than 256 MiB, far more than a field book of 32 767 rows holds: not read on",
      source);
  if (!opened.ok()) return opened;
  char piece[64 * 1024];
  for (;;) {
    size_t got = 0;
    Status read = source->read(piece, sizeof piece, got);
    if (!read.ok()) {
      text.clear();
      return read;
    }
    if (got == 0) return {};
    text.append(piece, got);
  }
}

Status readSettingsFile(const std::string& path, SurveyHeader& header) {
  std::unique_ptr<LimitedSource> source;
  Status opened = openInput(
      path, kLongestHeader,
      "no survey file: its header is longer than 2 MiB, which no survey file's is", source);
  if (!opened.ok()) return opened;
  const SurveyReading reading = readSurveyHeader(*source);
  if (!source->firstLineIs(kFileTitle)) {
    return failure("no survey file: its first line is not \"" + std::string(kFileTitle) + "\"");
  }
  if (!reading.status.ok()) return reading.status;
  if (!reading.headerComplete) return failure("the survey file ends inside its header");
  header = reading.header;
  return {};
}

}  // namespace travero
