// One run of the program: start-up, then the menu until Q.
#pragma once

#include "platform/platform.h"

namespace travero {

// Returns the exit status of a run that ended through Q.
int runProgram(Platform& platform);

}  // namespace travero
