#include "export/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace travero {

namespace {

std::string errorText(int error) {
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

bool writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    ssize_t wrote = ::write(fd, contents.data(), contents.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    contents.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

// The mode a new file gets, or the old file's when OUT exists already.
mode_t modeFor(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  mode_t mask = ::umask(0);  // umask can only be read by setting it
  ::umask(mask);
  return 0666 & ~mask;
}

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
  std::string temporary = directory + "." + base + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return errorText(errno);
  temporary = name.data();
  int error = 0;
  auto note = [&error] { error = errno != 0 ? errno : EIO; };
  errno = 0;
  if (::fchmod(fd, modeFor(path)) != 0 || !writeAll(fd, contents) || ::fsync(fd) != 0) note();
  if (::close(fd) != 0 && error == 0) note();
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) note();
  if (error != 0) {
    ::unlink(temporary.c_str());
    return errorText(error);
  }
  return "";
}

}  // namespace travero
