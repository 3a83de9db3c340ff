// SPDX-License-Identifier: GPL-2.0-or-later
// The readings of one shot as S takes them, each from the text of one
// reply: converted under the settings, judged by S's range, and recorded in
// the row's originalInput behind its code letter. The S dialogue and the
// field-book importer take their readings through these, so that a shot
// typed and a shot imported are the same row.
#pragma once

#include <string>
#include <string_view>

#include "core/diagnostics.h"
#include "core/instrument_settings.h"

namespace travero {

// The code letters of originalInput's items.
inline constexpr char kCompassItem = 'c';
inline constexpr char kBackcompassItem = 'b';
inline constexpr char kTapeItem = 't';
inline constexpr char kInclinometerItem = 'i';
inline constexpr char kOffsetItem = 'r';

// Appends the item of one reply: a space, the code letter, the reply as
// typed.
void recordReply(std::string& originalInput, char code, std::string_view reply);

// A reading in program units, and whether S takes it.
struct ShotReading {
  float value = 0;
  bool inRange = false;
};

// The compass in degrees of azimuth; S takes 0 to 360.
ShotReading compassReading(std::string_view reply, const InstrumentSettings& settings,
                           Diagnostics& diagnostics);
// The tape in feet; S takes 0 and more (an empty reply is 0).
ShotReading tapeReading(std::string_view reply, const InstrumentSettings& settings,
                        Diagnostics& diagnostics);
// The inclination in degrees; S takes -90 to 90 (an empty reply is 0).
ShotReading clinoReading(std::string_view reply, const InstrumentSettings& settings,
                         Diagnostics& diagnostics);

// Whether S asks for an inclination at all; without a clinometer a shot is
// level (0) and records no inclinometer item.
bool clinometerInUse(const InstrumentSettings& settings);

}  // namespace travero
