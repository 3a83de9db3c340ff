// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/survey_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "export/export_status.h"
#include "export/stored_numbers.h"
#include "platform/byte_source.h"
#include "survey_file/survey_format.h"
#include "survey_file/survey_reader.h"

namespace travero {

namespace {

constexpr size_t kReadPiece = size_t{64} * 1024;

// The file opened for reading. Any readable file but a directory will do:
// a pipe (as from <(...)) is a survey too.
Status openSurvey(const std::string& path, std::unique_ptr<FileSource>& source) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return systemFailure(errno);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return systemFailure(EISDIR);
  }
  source = std::make_unique<FileSource>(fd, true);
  return {};
}

// Every byte of `source` into `text`, refused as soon as it shows that it
// is no survey file: a first line of another kind, a line or a file larger
// than any survey has.
Status readBounded(ByteSource& source, std::string& text) {
  size_t lineStart = 0;  // where the line being read began
  size_t lines = 0;      // line ends so far
  for (;;) {
    const size_t before = text.size();
    text.resize(before + kReadPiece);
    size_t got = 0;
    Status read = source.read(text.data() + before, kReadPiece, got);
    text.resize(before + got);
    if (!read.ok()) return systemFailure(read);
    const size_t known = std::min(text.size(), kTitleStart.size());
    if (got == 0 || known == kTitleStart.size()) {
      if (text.empty()) return exportFailure("is empty: it is no survey file");
      if (text.compare(0, known, kTitleStart, 0, known) != 0 || known < kTitleStart.size()) {
        return exportFailure("is no survey file: its first line does not begin with \"Data for \"");
      }
    }
    for (size_t at = text.find('\n', before); at != std::string::npos;
         at = text.find('\n', at + 1)) {
      lineStart = at + 1;
      ++lines;
    }
    if (text.size() - lineStart > kLongestSurveyLine) {
      return exportFailure("line " + std::to_string(lines + 1) +
                           " is longer than 1 MiB, which no survey file's line is: not read on");
    }
    if (text.size() > kLargestSurveyFile) {
      return exportFailure("is larger than 256 MiB, which no survey file is: not read on");
    }
    if (got == 0) return {};
  }
}

// The last line without its line end: the file was cut inside it. One
// final Ctrl-Z (the end mark of older editors) is no part of the file.
bool endsInsideALine(std::string_view text) {
  if (text.ends_with('\x1A')) text.remove_suffix(1);
  return !text.empty() && !text.ends_with('\n');
}

}  // namespace

Status readSurveyInput(const std::string& path, SurveyInput& input) {
  input = SurveyInput{};
  std::unique_ptr<FileSource> file;
  Status opened = openSurvey(path, file);
  if (!opened.ok()) return opened;
  std::string text;
  Status read = readBounded(*file, text);
  if (!read.ok()) return read;
  file.reset();

  // The program's own reader, with no row limit.
  MemorySource source(text);
  SurveyReading reading = readSurvey(source, std::nullopt, [&input](StationRecord&& record) {
    input.records.push_back(std::move(record));
  });
  if (!reading.status.ok()) {
    input.records.clear();
    return systemFailure(reading.status);
  }
  if (!reading.headerComplete) {
    input.cutShort = {StatusKind::kIncomplete,
                      "the file ended inside its header, so it holds no station to export"};
    return {};
  }
  Status numbers = checkStoredNumbers(text, input.records);
  if (!numbers.ok()) {
    input.records.clear();
    return numbers;
  }
  input.header = reading.header;
  if (reading.endedInsideRecord) {
    input.cutShort = {StatusKind::kIncomplete, "the file ended inside record " +
                                                   std::to_string(input.records.size() + 1) +
                                                   ", which was dropped"};
  } else if (endsInsideALine(text)) {
    input.cutShort = {StatusKind::kIncomplete,
                      "the file ends inside its last line, which has no line end: it was cut "
                      "short, and the last value exported may be cut too"};
  }
  return {};
}

}  // namespace travero
