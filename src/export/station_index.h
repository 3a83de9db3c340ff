// The program's lookup of a station by name, over a whole file's records:
// an exact, case-sensitive comparison where the lowest row wins, a leading
// back-quote standing for the station prefix.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/station_table.h"

namespace travero {

class StationIndex {
 public:
  StationIndex(const std::vector<StationRecord>& records, std::string stationPrefix);

  // The lowest row named `key` (after the back-quote rule), or -1.
  int find(std::string_view key) const;

 private:
  std::string prefix_;
  std::unordered_map<std::string, int> lowestRow_;
};

}  // namespace travero
