// The program's lookup of a station by name, over a whole file's records:
// an exact, case-sensitive comparison where the lowest row wins. A stored
// name (a FROM of the file) is looked up as it stands; only a name a person
// types has a leading back-quote standing for the station prefix.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace travero {

class StationIndex {
 public:
  StationIndex() = default;
  explicit StationIndex(std::string stationPrefix) : prefix_(std::move(stationPrefix)) {}

  // Takes `name` in as row `row`, unless a lower row already bears it.
  void add(const std::string& name, int row) { lowestRow_.try_emplace(name, row); }
  // The lowest row named `name` as it stands, or -1.
  int find(std::string_view name) const;
  // The lowest row of a typed name: a leading back-quote is the prefix.
  int findTyped(std::string_view typed) const;

 private:
  std::string prefix_;
  std::unordered_map<std::string, int> lowestRow_;
};

}  // namespace travero
