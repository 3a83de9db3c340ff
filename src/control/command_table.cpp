#include "control/command_table.h"

#include <map>

#include "maps/aspect_calibration.h"
#include "maps/graphics_map.h"
#include "maps/star_map.h"

namespace travero {

CommandRoutine commandFor(const std::string& key) {
  static const std::map<std::string, CommandRoutine> kCommands = {
      {"K", calibrateAspect},
      {"M", graphicsMap},
      {"*", starMap},
  };
  auto found = kCommands.find(key);
  return found == kCommands.end() ? nullptr : found->second;
}

}  // namespace travero
