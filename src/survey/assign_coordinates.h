// SPDX-License-Identifier: GPL-2.0-or-later
// The A command: a station whose coordinates are given, not measured.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

// Asks for a name (with or without the station prefix), then North, East
// and a remark, and appends the station as the next row in use: its own
// name as FROM, an empty shot (" c0 t0") and the typed coordinates;
// lastStation becomes its name. An empty name or "-" cancels with nothing
// changed. A name, prefix included, that a row in use already bears gets
// new North and East in that row and nothing else. A full table refuses a
// new station. Also run by the start-up questions and by S on an empty table.
void assignCoordinates(ProgramState& state, Platform& platform);

}  // namespace travero
