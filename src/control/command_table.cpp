/*
 * Finds the routine for a menu key in a map built on the first call; a key without an entry, such
 * as "A", gives nullptr.
 */
#include "control/command_table.h"

#include <map>

#include "review/coordinate_listing.h"
#include "review/data_command.h"
#include "survey/reassign_station.h"

namespace travero {

CommandRoutine commandFor(const std::string& key) {
  static const std::map<std::string, CommandRoutine> kCommands = {
      {"B", reassignStation},
      {"D", displayData},
      {"L", listCoordinates},
  };
  auto found = kCommands.find(key);
  return found == kCommands.end() ? nullptr : found->second;
}

}  // namespace travero
