// SPDX-License-Identifier: GPL-2.0-or-later
// The readings of one shot as S takes them, each from the text of one
// reply: converted under the settings, judged by S's range, and recorded in
// the row's originalInput behind its code letter. The S dialogue and the
// field-book importer take their readings through these, so that a shot
// typed and a shot imported are the same row.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/diagnostics.h"
#include "core/instrument_settings.h"

namespace travero {

// The codes of originalInput's items: S's, and the editor's for a
// reading changed.
inline constexpr std::string_view kCompassItem = "c";
inline constexpr std::string_view kBackcompassItem = "b";
inline constexpr std::string_view kTapeItem = "t";
inline constexpr std::string_view kInclinometerItem = "i";
inline constexpr std::string_view kOffsetItem = "r";
inline constexpr std::string_view kEditedCompassItem = "cc";
inline constexpr std::string_view kEditedTapeItem = "tt";
inline constexpr std::string_view kEditedInclinometerItem = "ii";

// The most bytes originalInput grows to by the dialogues: room for a few
// replies of the longest line a prompt takes, and far below the longest
// line R reads, so that a file W writes is always read back whole however
// often a reading was retyped.
inline constexpr size_t kLongestOriginalInput = size_t{64} * 1024;

// Appends the item of one reply: a space, the code, the reply as typed;
// unless the record would then be longer than kLongestOriginalInput, when
// the item is left out and the record keeps what was typed first.
void recordReply(std::string& originalInput, std::string_view code, std::string_view reply);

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
