// SPDX-License-Identifier: GPL-2.0-or-later
// What the file commands print about a drive: the file listing, and the one
// line that names a disk failure the commands have no words of their own for.
#pragma once

#include <string>

#include "platform/console.h"
#include "platform/drives.h"

namespace travero {

// The directory of `drive`, the names matching `pattern` in columns, and the
// free bytes ("  362496 Bytes free"). A drive that is not ready or cannot be
// listed gets one line instead.
void printFileListing(Console& console, Drives& drives, const std::string& drive,
                      const std::string& pattern);

// "Can't <action> <fullName>: <reason>" on a line, e.g.
// "Can't write A:survey.TRV: No space left on device".
void reportDiskFailure(Console& console, const std::string& action, const std::string& fullName,
                       const Status& result);

}  // namespace travero
