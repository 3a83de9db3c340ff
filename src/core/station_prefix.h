// SPDX-License-Identifier: GPL-2.0-or-later
// The back-quote rule of typed station names: the lookup's (station_lookup.h)
// and the exporter's, which knows no program state.
#pragma once

#include <string>
#include <string_view>

namespace travero {

// A station name as the user typed it, with `prefix` put in for a leading
// back-quote ("`12" with the prefix "N" is "N12"); any other as it stands.
std::string withStationPrefix(std::string_view typed, std::string_view prefix);

}  // namespace travero
