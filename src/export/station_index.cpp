/*
 * Both lookups end in the one map; a typed name is expanded first.
 */
#include "export/station_index.h"

#include "core/station_lookup.h"

namespace travero {

int StationIndex::find(std::string_view name) const {
  // An empty name finds nothing, even if such a row was added.
  if (name.empty()) return -1;
  auto found = lowestRow_.find(std::string(name));
  return found == lowestRow_.end() ? -1 : found->second;
}

int StationIndex::findTyped(std::string_view typed) const {
  return find(withStationPrefix(typed, prefix_));
}

}  // namespace travero
