#include "export/station_index.h"

namespace travero {

StationIndex::StationIndex(const std::vector<StationRecord>& records, std::string stationPrefix)
    : prefix_(std::move(stationPrefix)) {
  for (size_t i = 0; i < records.size(); ++i) {
    lowestRow_.try_emplace(records[i].name, static_cast<int>(i));
  }
}

int StationIndex::find(std::string_view key) const {
  if (key.empty()) return -1;
  std::string name = key[0] == '`' ? prefix_ + std::string(key.substr(1)) : std::string(key);
  auto found = lowestRow_.find(name);
  return found == lowestRow_.end() ? -1 : found->second;
}

}  // namespace travero
