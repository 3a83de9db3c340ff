// SPDX-License-Identifier: GPL-2.0-or-later
// The I command: one walk through every instrument setting, each question
// showing the current value as its default.
#pragma once

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

// Compass notation and declination, backcompass and its declination, tape
// unit (or a pace length), clinometer and its correction, offsets, the data
// drive and extension; then whether the surveyor likes it, where "N" walks
// through again with the values just chosen. An answer other than "Y" to
// the backcompass question turns the backcompass off.
void instrumentDefinitions(ProgramState& state, Platform& platform);

}  // namespace travero
