// The rescue of a run that ends without Q while the table holds rows in use
// (a hang-up, a termination, the end of the keys at a terminal): the rows in
// use and the settings, in the survey file format, on drive A: under a name
// no file has yet, so that R can read them back.
#pragma once

#include <string>

#include "core/program_state.h"
#include "platform/drives.h"

namespace travero {

inline constexpr std::string_view kRescueDrive = "A:";

// The n-th name a rescue file may take: RESCUE.TRV, RESCUE1.TRV, ...
std::string rescueFileName(int n);

// Writes the survey to the first rescue file name that no file on drive A:
// has (none is ever overwritten) and sets `name` to it. Nothing is printed.
// When not one name could be looked at, the status says why; running out of
// memory while writing is a failure like any other.
Status writeRescueFile(const ProgramState& state, Drives& drives, std::string& name);

}  // namespace travero
