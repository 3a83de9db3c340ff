// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/survey_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
// The start of the text whose lines give the room for its records.
constexpr size_t kSample = size_t{64} * 1024;

// The file as the reading takes it, a buffer at a time (the text is never
// held whole), refused as soon as it shows that it is no survey file: a
// first line of another kind, a line or a file larger than any survey has.
// It is looked at where a reading of the whole file in pieces of
// kReadPiece would look, into room made for the size the file gives
// (doubled when it grows), so that what is refused does not hang on the
// sizes the reader asks for. Every byte goes on to the coordinates' check.
class BoundedSurvey : public ByteSource {
 public:
  // `size` is what the file says it holds (0: unknown).
  BoundedSurvey(ByteSource& file, size_t size, StoredNumberCheck& numbers)
      : file_(file),
        numbers_(numbers),
        room_(size > 0 ? std::min(size, kLargestSurveyFile) + 1 : kReadPiece),
        lookAt_(std::min(room_, kReadPiece)) {}

  Status read(char* into, size_t room, size_t& got) override {
    got = 0;
    if (!refusal_.ok()) return refusal_;
    if (ended_ || room == 0) return {};
    Status read = file_.read(into, std::min(room, lookAt_ - size_), got);
    if (!read.ok()) return read;
    take({into, got});
    if (got == 0) {
      ended_ = true;
      refusal_ = look();
    } else if (size_ == lookAt_) {
      refusal_ = look();
      if (size_ == room_) room_ = std::max(size_ + kReadPiece, 2 * room_);
      lookAt_ = size_ + std::min(room_ - size_, kReadPiece);
    }
    if (!refusal_.ok()) got = 0;
    return refusal_;
  }

  // Reads on to the end of the file, where the reading stopped before it.
  Status readToEnd() {
    char rest[4096];
    size_t got = 1;
    Status read;
    while (read.ok() && got > 0) read = this->read(rest, sizeof rest, got);
    return read;
  }

  // Ok, or why the file is no survey file.
  const Status& refusal() const { return refusal_; }
  // The last line has no line end: the file was cut inside it. One final
  // Ctrl-Z (the end mark of older editors) is no part of the file.
  bool endsInsideALine() const {
    if (last_ == '\x1A') return size_ > 1 && beforeLast_ != '\n';
    return size_ > 0 && last_ != '\n';
  }
  // Room for the records of the file, reckoned from its first lines: the
  // records of a survey are much alike in length, and room made at once
  // spares a large survey's rows a move at each doubling (a wrong guess
  // costs only that). 0 where the size is unknown.
  size_t expectedRecords(size_t fileSize) const {
    constexpr size_t kRecordLines = 13;
    if (sampleLines_ == 0 || fileSize == 0) return 0;
    return fileSize / std::min(size_, kSample) * sampleLines_ / kRecordLines * 11 / 10 + 1;
  }

 private:
  void take(std::string_view bytes) {
    if (bytes.empty()) return;
    numbers_.text(bytes);
    if (size_ < kSample) {
      const std::string_view sampled = bytes.substr(0, kSample - size_);
      sampleLines_ += static_cast<size_t>(std::count(sampled.begin(), sampled.end(), '\n'));
    }
    if (start_.size() < kTitleStart.size()) {
      start_ += bytes.substr(0, kTitleStart.size() - start_.size());
    }
    const size_t lastEnd = bytes.rfind('\n');
    if (lastEnd != std::string_view::npos) lineStart_ = size_ + lastEnd + 1;
    beforeLast_ = bytes.size() > 1 ? bytes[bytes.size() - 2] : last_;
    last_ = bytes.back();
    size_ += bytes.size();
  }

  Status look() const {
    const size_t known = start_.size();
    if (ended_ || known == kTitleStart.size()) {
      if (size_ == 0) return exportFailure("is empty: it is no survey file");
      if (start_ != kTitleStart.substr(0, known) || known < kTitleStart.size()) {
        return exportFailure("is no survey file: its first line does not begin with \"Data for \"");
      }
    }
    if (size_ - lineStart_ > kLongestSurveyLine) {
      // Every line end read so far is before the line.
      return exportFailure("line " + std::to_string(numbers_.lineEnds() + 1) +
                           " is longer than 1 MiB, which no survey file's line is: not read on");
    }
    if (size_ > kLargestSurveyFile) {
      return exportFailure("is larger than 256 MiB, which no survey file is: not read on");
    }
    return {};
  }

  ByteSource& file_;
  StoredNumberCheck& numbers_;
  size_t size_ = 0;       // bytes read
  size_t room_;           // the room a reading of the whole file would have made
  size_t lookAt_;         // where it would next look
  size_t lineStart_ = 0;  // where the line being read began
  size_t sampleLines_ = 0;
  std::string start_;  // the first bytes, as many as kTitleStart has
  char last_ = 0;
  char beforeLast_ = 0;
  bool ended_ = false;
  Status refusal_;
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

// Each record copied into a row of its own, and its coordinates checked;
// room for the rows made at the first.
class IntoRows : public RecordSink {
 public:
  IntoRows(StationRows& rows, StoredNumberCheck& numbers, const BoundedSurvey& file,
           size_t fileSize)
      : rows_(rows), numbers_(numbers), file_(file), fileSize_(fileSize) {}
  void take(const StationRow& record) override {
    if (rows_.empty()) rows_.reserve(file_.expectedRecords(fileSize_));
    numbers_.record(record);
    rows_.push_back(recordOf(record));
  }

 private:
  StationRows& rows_;
  StoredNumberCheck& numbers_;
  const BoundedSurvey& file_;
  size_t fileSize_;
};

}  // namespace

Status readSurveyInput(const std::string& path, SurveyInput& input) {
  input = SurveyInput{};
  std::unique_ptr<FileSource> file;
  size_t size = 0;
  Status opened = openSurvey(path, file, size);
  if (!opened.ok()) return opened;

  // The program's own reader, with no row limit.
  StoredNumberCheck numbers;
  BoundedSurvey bounded(*file, size, numbers);
  IntoRows rows(input.records, numbers, bounded, size);
  SurveyReading reading = readSurvey(bounded, std::nullopt, rows);
  if (reading.status.ok()) reading.status = bounded.readToEnd();
  file.reset();
  if (!bounded.refusal().ok() || !reading.status.ok()) {
    input.records.clear();
    return bounded.refusal().ok() ? systemFailure(reading.status) : bounded.refusal();
  }
  if (!reading.headerComplete) {
    input.cutShort = {StatusKind::kIncomplete,
                      "the file ended inside its header, so it holds no station to export"};
    return {};
  }
  Status checked = numbers.result();
  if (!checked.ok()) {
    input.records.clear();
    return checked;
  }
  input.header = reading.header;
  if (reading.endedInsideRecord) {
    input.cutShort = {StatusKind::kIncomplete, "the file ended inside record " +
                                                   std::to_string(input.records.size() + 1) +
                                                   ", which was dropped"};
  } else if (bounded.endsInsideALine()) {
    input.cutShort = {StatusKind::kIncomplete,
                      "the file ends inside its last line, which has no line end: it was cut "
                      "short, and the last value exported may be cut too"};
  }
  return {};
}

}  // namespace travero
