#include "export/survey_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "export/error_text.h"
#include "platform/byte_source.h"
#include "survey_file/survey_reader.h"

namespace travero {

namespace {

// The file opened for reading, or the reason it cannot be. Any readable
// file but a directory will do: a pipe (as from <(...)) is a survey too.
bool openSurvey(const std::string& path, std::unique_ptr<FileSource>& source,
                std::string& failure) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    failure = errorText(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    failure = errorText(EISDIR);
    return false;
  }
  source = std::make_unique<FileSource>(fd, true);
  return true;
}

}  // namespace

SurveyInput readSurveyInput(const std::string& path) {
  SurveyInput input;
  std::unique_ptr<FileSource> source;
  if (!openSurvey(path, source, input.failure)) return input;
  // The program's own reader, with no row limit.
  SurveyReading reading = readSurvey(*source, std::nullopt, [&input](StationRecord&& record) {
    input.records.push_back(std::move(record));
  });
  if (!reading.status.ok()) {
    input.failure = errorText(reading.status.message());
    input.records.clear();
    return input;
  }
  if (!reading.headerComplete) {
    input.dropped = "the file ended inside its header, so it holds no station to export";
    return input;
  }
  input.header = reading.header;
  if (reading.endedInsideRecord) {
    input.dropped = "the file ended inside record " + std::to_string(input.records.size() + 1) +
                    ", which was dropped";
  }
  return input;
}

}  // namespace travero
