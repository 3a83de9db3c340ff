/*
 * Sends the finished bytes to the given stream or through a writer that replaces the named file
 * only at its commit, each step running only if the one before succeeded.
 */
#include "export/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "export/export_status.h"
#include "platform/replacing_file.h"

namespace travero {

Status writeOutput(const std::string& path, std::string_view contents,
                   std::ostream& standardOutput) {
  if (path == "-") {
    standardOutput.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Buffered bytes may fail only when flushed, so the stream is tested afterwards.
    standardOutput.flush();
    return standardOutput ? Status{} : exportFailure("cannot write to standard output");
  }
  struct stat info {};
  // A failed stat, as for a new file, is no error here.
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return systemFailure(EISDIR);
  // "out.svg" gives ".", "/out.svg" gives "/" and "a/out.svg" gives "a".
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "."
                                : slash == 0               ? "/"
                                                           : path.substr(0, slash);
  std::unique_ptr<FileWriter> writer;
  // A failure drops the writer, which removes the temporary file; OUT
  // stays as it was.
  Status result = createReplacing(directory, path, writer);
  if (result.ok()) result = writer->write(contents);
  if (result.ok()) result = writer->commit();
  return result.ok() ? result : systemFailure(result);
}

}  // namespace travero
