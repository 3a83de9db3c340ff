// SPDX-License-Identifier: GPL-2.0-or-later
// Putting a finished document where the user asked, without ever
// destroying a file the tool did not make. The exporter's -o and the
// importer's output both go through here.
//
// Where OUT goes is decided before anything is read (decideOutput):
//   "-", /dev/stdout, /dev/fd/N,     the open descriptor itself, as standard
//   /proc/self/fd/N, /dev/stderr     output is written
//   a character device, a FIFO       written straight through: opened as it
//   or a socket (a terminal, a       is and written, never replaced
//   serial line, a pipe)
//   a regular file, or a name        written under a temporary name in its
//   that does not exist yet          own directory, flushed to the disk and
//                                    renamed over it, so that a failure
//                                    never leaves it half-written; the
//                                    fatal-signal handlers remove the
//                                    temporary file (temporary_files.h)
//   a symbolic link                  followed to its target, which is then
//                                    one of the above: a file is replaced
//                                    in the target's own directory, and the
//                                    link stays a link
// A directory, a block device (a disk), an output that is one of the
// protected inputs (the same device and inode, through any path or link)
// and, where the rules name one, a kind of file the tool never writes (by
// the name the links lead to, or by what an existing file begins with) are
// refused before anything is written.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/drives.h"
#include "platform/status.h"

namespace travero {

enum class OutputKind {
  kDescriptor,  // an open descriptor of the process (1: standard output)
  kStream,      // a device, FIFO or socket, written straight through
  kFile,        // a regular file, new or replaced through a temporary file
};

struct OutputTarget {
  OutputKind kind = OutputKind::kDescriptor;
  int descriptor = 1;   // kDescriptor
  std::string path;     // kStream and kFile: what is written, links followed
  bool linked = false;  // path was reached through a symbolic link
};

// A kind of file that an output must never replace: one whose name, once
// the links are followed, ends in `extension` (in any case), or an existing
// regular file whose first bytes are `start`. `kind` names it in messages
// ("a survey file"). Empty: no kind is refused.
struct RefusedFiles {
  std::string_view extension;
  std::string_view start;
  std::string_view kind;
};

// What an output must not be.
struct OutputRules {
  // The paths of the files being read: an output that is one of them is
  // refused, whatever path or link names it.
  std::vector<std::string> inputs;
  std::string_view work;  // what writes the output, in messages ("the export")
  RefusedFiles refused;
};

// Where `path` goes, or the failure in words (for "OUT: reason").
Status decideOutput(const std::string& path, const OutputRules& rules, OutputTarget& target);

// Writes all of `contents` to `target`; descriptor 1 is `standardOutput`.
// Ok, or the reason in words.
Status writeOutput(const OutputTarget& target, std::string_view contents,
                   std::ostream& standardOutput);

// A regular file (a target of kind kFile) written in parts as its document
// is made: each part goes to the temporary file as it comes, so that a
// large document is never held whole and is on its way to the disk before
// it is done; finish() writes the rest and puts the file in place, as
// writeOutput does with a whole document. Nothing is replaced before
// finish(); a failure, or a FileInParts dropped unfinished, removes the
// temporary file.
class FileInParts {
 public:
  explicit FileInParts(OutputTarget target) : target_(std::move(target)) {}
  // The first failure is kept for finish(); the parts after it go nowhere.
  void write(std::string_view part);
  // Ok, or the first failure in words.
  Status finish(std::string_view rest);

 private:
  OutputTarget target_;
  std::unique_ptr<FileWriter> writer_;  // from the first part on
  Status failure_;
};

// Standard output, for a tool's answers (--help, --version).
Status writeStandardOutput(std::string_view contents, std::ostream& standardOutput);

}  // namespace travero
