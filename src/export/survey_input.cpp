#include "export/survey_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace travero {

namespace {

std::string errorText(int error) {
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// The whole file, or the reason it could not be read.
bool readWholeFile(const std::string& path, std::string& contents, std::string& failure) {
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
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failure = errorText(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return true;
}

}  // namespace

SurveyInput readSurveyInput(const std::string& path) {
  SurveyInput input;
  std::string contents;
  if (!readWholeFile(path, contents, input.failure)) return input;
  ParsedSurvey parsed = parseSurveyFile(contents);
  if (!parsed.headerComplete) {
    input.dropped = "the file ended inside its header, so it holds no station to export";
    return input;
  }
  input.header = parsed.header;
  input.records = std::move(parsed.records);
  if (parsed.endedInsideRecord) {
    input.dropped = "the file ended inside record " + std::to_string(input.records.size() + 1) +
                    ", which was dropped";
  }
  return input;
}

}  // namespace travero
