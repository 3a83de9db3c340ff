// The survey as every format sees it: the file's stations in table order,
// each linked to its FROM station by the program's lookup and given a
// derived elevation, its texts ready as UTF-8.
#pragma once

#include <string>
#include <vector>

#include "core/station_table.h"
#include "datafile/survey_format.h"
#include "export/station_index.h"

namespace travero {

enum class StationKind {
  kAssigned,     // its FROM is itself: coordinates given, not shot
  kShot,         // shot from the station in fromRow
  kFromMissing,  // its FROM is no station of the file
};

struct ExportStation {
  // As the file holds them, byte for byte (lookups and .svx names use these).
  std::string name;
  std::string fromName;
  // The same texts as UTF-8 (utf8FromBytes).
  std::string nameText;
  std::string fromText;
  std::string remarkText;
  float compass = 0;
  float tape = 0;
  float clino = 0;
  float north = 0;
  float east = 0;
  float elevation = 0;  // feet, derived
  StationKind kind = StationKind::kAssigned;
  int fromRow = -1;  // the first row named fromName, -1 when there is none
};

struct ExportSurvey {
  std::string title;  // the survey file's name, UTF-8
  SurveyHeader header;
  std::vector<ExportStation> stations;
  StationIndex index;  // the stations' names, with the header's prefix
};

// The records linked by the program's first-match lookup (each FROM looked
// up as it stands); elevations are left 0.
ExportSurvey buildExportSurvey(const SurveyHeader& header, std::vector<StationRecord> records);

// Feet of 0.3048 m, the unit of every length in the file.
inline constexpr double kMetresPerFoot = 0.3048;

}  // namespace travero
