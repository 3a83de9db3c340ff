// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/input_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/byte_source.h"
#include "survey_file/survey_reader.h"

namespace travero {

namespace {

Status failure(std::string message) {
  return {StatusKind::kFailed, std::move(message)};
}

}  // namespace

Status readWholeFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return failure(std::strerror(EISDIR));
  }
  FileSource source(fd, true);
  char piece[64 * 1024];
  for (;;) {
    size_t got = 0;
    Status read = source.read(piece, sizeof piece, got);
    if (!read.ok()) return read;
    if (got == 0) return {};
    text.append(piece, got);
  }
}

Status readSettingsFile(const std::string& path, SurveyHeader& header) {
  std::string text;
  Status read = readWholeFile(path, text);
  if (!read.ok()) return read;
  const std::string_view title = kFileTitle;
  const std::string_view first = std::string_view(text).substr(0, text.find('\n'));
  if (first != title && first != std::string(title) + "\r") {
    return failure("no survey file: its first line is not \"" + std::string(title) + "\"");
  }
  MemorySource source(text);
  // The header alone: records past a limit of none are only counted.
  const SurveyReading reading = readSurvey(source, 0, [](StationRecord&&) {});
  if (!reading.status.ok()) return reading.status;
  if (!reading.headerComplete) return failure("the survey file ends inside its header");
  header = reading.header;
  return {};
}

}  // namespace travero
