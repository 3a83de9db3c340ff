#include "control/command_table.h"

#include <map>

#include "review/coordinate_listing.h"

namespace travero {

CommandRoutine commandFor(const std::string& key) {
  static const std::map<std::string, CommandRoutine> kCommands = {
      {"L", listCoordinates},
  };
  auto found = kCommands.find(key);
  return found == kCommands.end() ? nullptr : found->second;
}

}  // namespace travero
