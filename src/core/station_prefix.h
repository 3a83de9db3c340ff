// The back-quote rule of typed station names, for code that must not see
// the program's state (the exporter's command line). It is the lookup's own
// rule, declared with it in station_lookup.h and defined there.
#pragma once

#include <string>
#include <string_view>

namespace travero {

// A station name as the user typed it, with `prefix` put in for a leading
// back-quote ("`12" with the prefix "N" is "N12"); any other as it stands.
std::string withStationPrefix(std::string_view typed, std::string_view prefix);

}  // namespace travero
