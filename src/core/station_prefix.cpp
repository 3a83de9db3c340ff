// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/station_prefix.h"

namespace travero {

std::string withStationPrefix(std::string_view typed, std::string_view prefix) {
  // The empty test must precede typed[0]; a back-quote further in, as in "A`1", is left alone.
  if (typed.empty() || typed[0] != '`') return std::string(typed);
  std::string named(prefix);
  named.append(typed.substr(1));
  return named;
}

}  // namespace travero
