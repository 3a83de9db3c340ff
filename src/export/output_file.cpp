#include "export/output_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "export/error_text.h"
#include "platform/replacing_file.h"
#include "platform/signals.h"

namespace travero {

namespace {

// A hang-up or termination is looked at between pieces of this size, so
// that it stops a large write soon.
constexpr size_t kPiece = size_t{1} << 20;

constexpr std::string_view kStopped = "stopped by a signal before it was written";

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
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::unique_ptr<FileWriter> writer;
  Status result = createReplacing(directory, path, writer);
  while (result.ok() && !contents.empty()) {
    // Dropping the writer removes the temporary file; OUT stays as it was.
    if (stopSignal() != 0) return std::string(kStopped);
    const std::string_view piece = contents.substr(0, std::min(contents.size(), kPiece));
    result = writer->write(piece);
    contents.remove_prefix(piece.size());
  }
  if (result.ok() && stopSignal() != 0) return std::string(kStopped);
  if (result.ok()) result = writer->commit();
  return result.ok() ? "" : errorText(result.message());
}

}  // namespace travero
