#include "export/station_index.h"

namespace travero {

int StationIndex::find(std::string_view name) const {
  if (name.empty()) return -1;
  auto found = lowestRow_.find(std::string(name));
  return found == lowestRow_.end() ? -1 : found->second;
}

int StationIndex::findTyped(std::string_view typed) const {
  if (!typed.empty() && typed[0] == '`') return find(prefix_ + std::string(typed.substr(1)));
  return find(typed);
}

}  // namespace travero
