// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/survey_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Pieces of the longest line: a regular file of megabytes in a few reads,
// and an input that is no survey refused after its first.
constexpr size_t kReadPiece = kLongestSurveyLine;

// The file's text, grown as it is read. (Not in large pages: the text lives
// a moment, and a large page costs its whole 2 MiB to make, which on a
// busy machine can cost more than the small pages it spares.)
class SurveyText {
 public:
  std::string_view text() const { return {block_.get(), size_}; }
  // At least `room` bytes free at end(); what was read stays.
  void makeRoom(size_t room) {
    if (block_ && size_ + room <= capacity_) return;
    const size_t bytes = std::max(size_ + room, 2 * capacity_);
    auto larger = std::make_unique_for_overwrite<char[]>(bytes);
    if (size_ > 0) std::memcpy(larger.get(), block_.get(), size_);
    block_ = std::move(larger);
    capacity_ = bytes;
  }
  char* end() { return block_.get() + size_; }
  size_t room() const { return capacity_ - size_; }
  void grow(size_t bytes) { size_ += bytes; }

 private:
  std::unique_ptr<char[]> block_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// The file opened for reading, and its size where it has one. Any readable
// file but a directory will do: a pipe (as from <(...)) is a survey too.
Status openSurvey(const std::string& path, std::unique_ptr<FileSource>& source, size_t& size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return systemFailure(errno);
  struct stat info {};
  size = 0;
  if (::fstat(fd, &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      ::close(fd);
      return systemFailure(EISDIR);
    }
    if (S_ISREG(info.st_mode)) size = static_cast<size_t>(info.st_size);
  }
  source = std::make_unique<FileSource>(fd, true);
  return {};
}

// Every byte of `source` into `text`, refused as soon as it shows that it
// is no survey file: a first line of another kind, a line or a file larger
// than any survey has. `size` is what the file says it holds (0: unknown),
// room made for it at once.
Status readBounded(ByteSource& source, size_t size, SurveyText& bytes) {
  // A file of known size in one block, with room to see its end.
  bytes.makeRoom(size > 0 ? std::min(size, kLargestSurveyFile) + 1 : kReadPiece);
  size_t lineStart = 0;  // where the line being read began
  for (;;) {
    const size_t before = bytes.text().size();
    if (bytes.room() == 0) bytes.makeRoom(kReadPiece);
    size_t got = 0;
    Status read = source.read(bytes.end(), std::min(bytes.room(), kReadPiece), got);
    if (!read.ok()) return systemFailure(read);
    bytes.grow(got);
    const std::string_view all = bytes.text();
    const size_t known = std::min(all.size(), kTitleStart.size());
    if (got == 0 || known == kTitleStart.size()) {
      if (all.empty()) return exportFailure("is empty: it is no survey file");
      if (all.compare(0, known, kTitleStart, 0, known) != 0 || known < kTitleStart.size()) {
        return exportFailure("is no survey file: its first line does not begin with \"Data for \"");
      }
    }
    const size_t lastEnd = all.substr(before).rfind('\n');
    if (lastEnd != std::string_view::npos) lineStart = before + lastEnd + 1;
    if (all.size() - lineStart > kLongestSurveyLine) {
      const auto lines =
          std::count(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n');
      return exportFailure("line " + std::to_string(lines + 1) +
                           " is longer than 1 MiB, which no survey file's line is: not read on");
    }
    if (all.size() > kLargestSurveyFile) {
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

// Room for the records of `text`, reckoned from its first lines: the
// records of a survey are much alike in length, and room made at once
// spares a large survey's rows a move at each doubling (a wrong guess costs
// only that).
size_t expectedRecords(std::string_view text) {
  constexpr size_t kSample = size_t{64} * 1024;
  constexpr size_t kRecordLines = 13;
  const std::string_view sample = text.substr(0, kSample);
  const auto lines = static_cast<size_t>(std::count(sample.begin(), sample.end(), '\n'));
  if (lines == 0) return 0;
  return text.size() / sample.size() * lines / kRecordLines * 11 / 10 + 1;
}

// Each record copied into a row of its own.
class IntoRows : public RecordSink {
 public:
  explicit IntoRows(StationRows& rows) : rows_(rows) {}
  void take(const StationRow& record) override { rows_.push_back(recordOf(record)); }

 private:
  StationRows& rows_;
};

}  // namespace

Status readSurveyInput(const std::string& path, SurveyInput& input) {
  input = SurveyInput{};
  std::unique_ptr<FileSource> file;
  size_t size = 0;
  Status opened = openSurvey(path, file, size);
  if (!opened.ok()) return opened;
  SurveyText bytes;
  Status read = readBounded(*file, size, bytes);
  if (!read.ok()) return read;
  file.reset();
  const std::string_view text = bytes.text();

  // The program's own reader, with no row limit.
  MemorySource source(text);
  input.records.reserve(expectedRecords(text));
  IntoRows rows(input.records);
  SurveyReading reading = readSurvey(source, std::nullopt, rows);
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
