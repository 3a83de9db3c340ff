// SPDX-License-Identifier: GPL-2.0-or-later
// The A command: a station whose coordinates are given, not measured.
#pragma once

#include <string>
#include <string_view>

#include "core/program_state.h"
#include "core/station_record.h"
#include "core/station_table.h"
#include "platform/platform.h"

namespace travero {

// What A records for a station's empty shot.
inline constexpr std::string_view kAssignedInput = " c0 t0";

// The row of a new station whose coordinates are given: its own name as
// FROM, an empty shot (kAssignedInput, readings and deltas 0), the
// coordinates and the remark. A and the field-book importer both make
// assigned stations with it.
StationRecord assignedStation(const std::string& name, float north, float east, std::string remark);

// A station retyped at A: row `row` gets the new north and east, and
// nothing else of it changes.
void moveStation(StationTable& stations, int row, float north, float east);

// Asks for a name (with or without the station prefix), then North, East
// and a remark, and appends the station as the next row in use: its own
// name as FROM, an empty shot (" c0 t0") and the typed coordinates;
// lastStation becomes its name. An empty name or "-" cancels with nothing
// changed. A name, prefix included, that a row in use already bears gets
// new North and East in that row and nothing else. A full table refuses a
// new station. Also run by the start-up questions and by S on an empty table.
void assignCoordinates(ProgramState& state, Platform& platform);

}  // namespace travero
