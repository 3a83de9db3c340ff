/*
 * Maps upper-cased menu keys to the routines that carry them out, so that the menu loop and the
 * start-up questions start a command the same way.
 */
#include "app/command_table.h"

#include <map>

#include "closure/loop_closure.h"
#include "datafile/read_survey_file.h"
#include "datafile/save_dialogue.h"
#include "maps/aspect_calibration.h"
#include "maps/graphics_map.h"
#include "maps/star_map.h"
#include "review/coordinate_listing.h"
#include "review/data_command.h"
#include "review/reassign_station.h"
#include "survey/assign_coordinates.h"
#include "survey/instrument_definitions.h"
#include "survey/shot_entry.h"

namespace travero {

CommandRoutine commandFor(const std::string& key) {
  // One command a line, so that adding one touches one line.
  // clang-format off
  static const std::map<std::string, CommandRoutine> kCommands = {
      {"A", assignCoordinates},
      {"B", reassignStation},
      {"C", closeLoop},
      {"D", displayData},
      {"I", instrumentDefinitions},
      {"K", calibrateAspect},
      {"L", listCoordinates},
      {"M", graphicsMap},
      {"R", readSurveyFile},
      {"S", shootStations},
      {"W", writeFileCommand},
      {"*", starMap},
  };
  // clang-format on
  auto found = kCommands.find(key);
  // The match is exact, so a lower-case "a" finds nothing. commandMenu takes nullptr as a cue to
  // try its own branches; runIfBuilt then does nothing.
  return found == kCommands.end() ? nullptr : found->second;
}

}  // namespace travero
