#include "control/command_table.h"

#include <map>

#include "datafile/read_survey_file.h"
#include "datafile/save_dialogue.h"

namespace travero {

CommandRoutine commandFor(const std::string& key) {
  static const std::map<std::string, CommandRoutine> kCommands = {
      {"R", readSurveyFile},
      {"W", writeFileCommand},
  };
  auto found = kCommands.find(key);
  return found == kCommands.end() ? nullptr : found->second;
}

}  // namespace travero
