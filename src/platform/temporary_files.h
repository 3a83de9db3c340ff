// SPDX-License-Identifier: GPL-2.0-or-later
// The temporary files of saves in progress, known to the handlers of fatal
// signals so that no way out of the program leaves one behind. A save notes
// its temporary file before it creates it, and forgets it once the file is
// renamed into place or removed.
//
// Signal handlers can reach only static storage, so the files are kept in a
// small fixed table. Removing them is async-signal-safe (it only calls
// unlink); noting and forgetting are done by the program's one thread.
#pragma once

#include <string>

namespace travero {

// Notes `path`. The ticket is for forgetTemporaryFile; -1 when the table is
// full or the path too long, and the file is then not removed by a signal.
int noteTemporaryFile(const std::string& path);
// Forgets the file of `ticket` (nothing for -1).
void forgetTemporaryFile(int ticket);
// Removes every file noted and forgets it. Async-signal-safe.
void removeTemporaryFiles();

}  // namespace travero
