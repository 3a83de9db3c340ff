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
// nowhere else) the display is finished, one line on `errors` says why, and
// the table's rows in use, if any, are saved in a rescue file on drive A:
// (see rescue_file.h) after a hang-up or termination, and after the end of
// the keys at a terminal; never after the end of a script. The status is
// then that of InputEnded::exitStatus. Any other exception is a fault of
// the program: the display is finished, unexpectedErrorLine goes to
// `errors`, the rows in use are saved in a rescue file whatever the keys
// were, and the status is kUnexpectedErrorStatus.
int runProgram(Platform& platform, std::ostream& errors = std::cerr);

// The exit status of a run stopped by a fault of the program (EX_SOFTWARE).
inline constexpr int kUnexpectedErrorStatus = 70;

// The one line that tells of such a fault, with what the exception said
// where it says anything.
std::string unexpectedErrorLine(const std::exception_ptr& thrown);

}  // namespace travero
