// SPDX-License-Identifier: GPL-2.0-or-later
// The readings of a shot as they were typed: the program keeps them in the
// record's typed input, each behind a blank and its code (" c12 b192 t412
// i+2"; an edit adds " cc", " tt" or " ii" and its text).
#pragma once

#include <optional>
#include <string>

#include "core/station_record.h"

namespace travero {

// The compass reading as last typed, or empty when the input holds none.
std::string typedCompass(const StationRecord& record);

// The backsight less the foresight less 180 degrees, between -180 and 180,
// when the typed input holds a backsight. The file does not keep the
// compass notation, so it is the one in which the typed foresight gives the
// shot's compass; both readings are taken as the needle gave them.
std::optional<double> backsightDifference(const StationRecord& record);

}  // namespace travero
