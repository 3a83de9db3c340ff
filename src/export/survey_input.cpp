#include "export/survey_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "export/export_status.h"
#include "platform/byte_source.h"
#include "survey_file/survey_reader.h"

namespace travero {

namespace {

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

}  // namespace

Status readSurveyInput(const std::string& path, SurveyInput& input) {
  input = SurveyInput{};
  std::unique_ptr<FileSource> source;
  Status opened = openSurvey(path, source);
  if (!opened.ok()) return opened;
  // The program's own reader, with no row limit.
  SurveyReading reading = readSurvey(*source, std::nullopt, [&input](StationRecord&& record) {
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
  input.header = reading.header;
  if (reading.endedInsideRecord) {
    input.cutShort = {StatusKind::kIncomplete, "the file ended inside record " +
                                                   std::to_string(input.records.size() + 1) +
                                                   ", which was dropped"};
  }
  return {};
}

}  // namespace travero
