// SPDX-License-Identifier: GPL-2.0-or-later
// The coordinates a survey file stores, checked against the text they were
// read from. The program's reading rules give 0 for a text that is no
// number ("NaN", "Inf") and the largest single-precision value for one
// beyond it (1E+39): harmless in the program, which shows what it read,
// but an export would pass a made-up coordinate on as the survey's. So a
// stored north, east or delta whose line holds such a text is an error
// that names the line and the station.
//
// The line is found where the program writes it, one value a line; a
// record whose name and FROM lines are not where that puts them (a file
// laid out by hand) is checked by its values alone.
#pragma once

#include <string_view>

#include "core/station_record.h"
#include "platform/status.h"

namespace travero {

// Ok, or the failure for the first such coordinate of `records`, which
// were read from `text`.
Status checkStoredNumbers(std::string_view text, const StationRows& records);

}  // namespace travero
