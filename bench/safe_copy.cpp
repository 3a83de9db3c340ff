// SPDX-License-Identifier: GPL-2.0-or-later
// The yardstick of a save: a file copied as safely as W saves a survey, and
// nothing more. Reads IN whole, writes it to a temporary file beside OUT,
// fsyncs it, renames it over OUT and fsyncs the directory; no parsing, no
// formatting.
//   build/safe_copy IN OUT
// bench/full_job.sh times it beside the whole job on the same file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "safe_copy: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
  return 1;
}

bool readWhole(const std::string& path, std::vector<char>& bytes) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return false;
  }
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return close(fd) == 0;
}

bool writeAll(int fd, const std::vector<char>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: safe_copy IN OUT\n");
    return 2;
  }
  const std::string in = argv[1];
  const std::string out = argv[2];
  const size_t slash = out.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : out.substr(0, slash + 1);
  const std::string temporary =
      (slash == std::string::npos ? std::string() : directory) + ".safe_copy.tmp";

  std::vector<char> bytes;
  if (!readWhole(in, bytes)) return fail("cannot read", in);
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return fail("cannot create", temporary);
  if (!writeAll(fd, bytes) || fsync(fd) != 0) {
    close(fd);
    unlink(temporary.c_str());
    return fail("cannot write", temporary);
  }
  if (close(fd) != 0 || rename(temporary.c_str(), out.c_str()) != 0) {
    unlink(temporary.c_str());
    return fail("cannot replace", out);
  }
  const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0) return fail("cannot open", directory);
  const bool synced = fsync(dir) == 0;
  close(dir);
  return synced ? 0 : fail("cannot fsync", directory);
}
