// The survey as every format sees it: the file's records as they stand, and
// for each its station ready to write, linked to its FROM station by the
// program's lookup and given a derived elevation, its texts as UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/name_index.h"
#include "core/station_record.h"
#include "export/globe/globe.h"
#include "survey_file/survey_format.h"

namespace travero {

enum class StationKind {
  kAssigned,     // its FROM is itself: coordinates given, not shot
  kShot,         // shot from the station in fromRow
  kFromMissing,  // its FROM is no station of the file
};

struct ExportStation {
  // The record's texts as UTF-8 (utf8FromBytes).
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

// Two rows that are one point (--equate A=B).
struct Equate {
  int first = 0;
  int second = 0;
};

struct ExportSurvey {
  std::string title;  // the survey file's name, UTF-8
  SurveyHeader header;
  // As the file holds them, byte for byte (lookups and .svx names use
  // their names), in table order.
  StationRows records;
  std::vector<ExportStation> stations;  // one a record
  NameIndex names;                      // the records' names: the program's index
  std::vector<Equate> equates;
  // Each station's place on the globe, in table order, for the formats that
  // need the globe; empty for the others.
  std::vector<LonLat> places;

  // The program's lookup: the lowest row named exactly `name`, or -1; no
  // row for an empty name. A stored name (a FROM) is looked up as it stands.
  int find(std::string_view name) const;
  // The same for a name typed on the command line: a leading back-quote
  // stands for the header's prefix.
  int findTyped(std::string_view typed) const;
};

// The records linked by the program's first-match lookup (each FROM looked
// up as it stands); elevations are left 0.
ExportSurvey buildExportSurvey(const SurveyHeader& header, StationRows records);

}  // namespace travero
