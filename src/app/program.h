// SPDX-License-Identifier: GPL-2.0-or-later
// One run of the program: start-up, then the menu until Q.
#pragma once

#include <exception>
#include <iostream>
#include <ostream>
#include <string>

#include "platform/platform.h"

namespace travero {

// Runs the program and returns its exit status: 0 after Q. When the keys
// end first (InputEnded, the one exception of the program, caught here and
// nowhere else) one line on `errors` says why and the status is that of
// InputEnded::exitStatus; at a terminal, keys that end or fail (EIO) are a
// terminal gone away, a hang-up. A stop signal (signals.h) noted before the
// run is over wins, even over the end of a script's keys or Q. The table's
// rows in use, if any, are saved in a rescue file (see rescue_file.h),
// first of all, after a stop and after the end of the keys at a terminal;
// never after the end of a script. Then the display is finished, and the
// rescue's lines follow the first on `errors`. Any other exception is a
// fault of the program: unexpectedErrorLine goes to `errors`, the rows in
// use are rescued whatever the keys were, and the status is
// kUnexpectedErrorStatus.
int runProgram(Platform& platform, std::ostream& errors = std::cerr);

// The exit status of a run stopped by a fault of the program (EX_SOFTWARE).
inline constexpr int kUnexpectedErrorStatus = 70;

// The one line that tells of such a fault, with what the exception said
// where it says anything.
std::string unexpectedErrorLine(const std::exception_ptr& thrown);

}  // namespace travero
