#include "control/command_table.h"

#include <map>

#include "closure/loop_closure.h"

namespace travero {

CommandRoutine commandFor(const std::string& key) {
  static const std::map<std::string, CommandRoutine> kCommands = {
      {"C", closeLoop},
  };
  auto found = kCommands.find(key);
  return found == kCommands.end() ? nullptr : found->second;
}

}  // namespace travero
