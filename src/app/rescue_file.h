// SPDX-License-Identifier: GPL-2.0-or-later
// The rescue of a run that ends without Q while the table holds rows in use
// (a stop signal, a terminal that went away, a fault of the program): the
// rows in use and the settings, in the survey file format, under a name no
// file has (RESCUE.TRV, RESCUE1.TRV, ...), so that R can read them back. It
// goes to drive A:, or, when A: cannot take it, to the first of the drives'
// rescue places (the home folder, the temporary folder) that can.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"
#include "platform/drives.h"

namespace travero {

inline constexpr std::string_view kRescueDrive = "A:";

// The n-th name a rescue file may take: RESCUE.TRV, RESCUE1.TRV, ...
std::string rescueFileName(int n);

// Writes the survey to the first rescue file name that no file on `drive`
// has and sets `name` to it. No file is ever replaced, not even one that
// appears while the rescue is written: the next name is taken then. Nothing
// is printed. When not one name could be looked at, the status says why;
// running out of memory while writing is a failure like any other.
Status writeRescueFile(const ProgramState& state, Drives& drives, std::string& name,
                       const std::string& drive = std::string(kRescueDrive));

// Rescues the survey on drive A:, else in each rescue place in turn until
// one takes it, and returns what standard error is told, a line each
// without its line end: for each place that failed, that the stations could
// not be saved there and why; then, once they are, where they went, by the
// file's absolute name. For example
//   travero: 12 stations could not be saved on drive A: (Drive not ready)
//   travero: 12 stations saved in /home/ann/RESCUE.TRV
std::vector<std::string> rescueSurvey(const ProgramState& state, Drives& drives);

}  // namespace travero
