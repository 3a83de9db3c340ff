// SPDX-License-Identifier: GPL-2.0-or-later
// Replacing a file safely: the bytes go to a temporary file beside it, which
// the fatal-signal handlers know of (temporary_files.h) from before it
// exists; commit() flushes it to the disk and renames it over the target
// (commitNew() only where no file of that name is there, atomically), so
// that a failure or a signal never leaves the target half-written. The
// drives' saves and the exporter's -o both write this way.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/drives.h"
#include "platform/status.h"

namespace travero {

// What an errno means for a file command. Only creating and writing can meet
// a write-protected disk; the same errors while reading are other failures.
Status statusOfErrno(int error, bool writing);

// A failure while writing. The file was being made, so a missing name means
// the directory went away: that is no "file not found".
Status writeFailure(int error);

// Starts replacing `target`, a path in `directory` (or making it new, with
// commitNew). A new file has `mode` (less the umask); one that replaces
// another keeps the permissions of the file it replaces. The temporary file
// is ".travero-PID-N.tmp" in `directory`, hidden from listings.
Status createReplacing(const std::string& directory, const std::string& target,
                       std::unique_ptr<FileWriter>& writer, mode_t mode = 0666);

}  // namespace travero
