// SPDX-License-Identifier: GPL-2.0-or-later
// The survey as every format sees it: the file's records as they stand, and
// for each its station ready to write, linked to its FROM station by the
// program's lookup, its shot as the program reduced it (shot_legs.h) and
// given a derived elevation, its texts as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_index.h"
#include "core/station_record.h"
#include "export/globe/globe.h"
#include "platform/large_pages.h"
#include "survey_file/survey_format.h"

namespace travero {

enum class StationKind {
  // Made by the A command: its FROM is its own name, its readings are 0 and
  // its typed input is " c0 t0". Coordinates given, not shot, even where an
  // earlier station bears its name.
  kAssigned,
  kShot,         // shot from the station in fromRow, an other row
  kFromMissing,  // its FROM is no station of the file, or is itself (fromRow)
};

// A shot as the program placed its station: the slope length, the bearing
// with the declination taken off, the inclination with the correction
// taken off; its tape times the cosine of its clino, along its bearing,
// gives the stored deltas.
struct Leg {
  float tape = 0;
  float bearing = 0;  // degrees of azimuth, 0 to 360
  float clino = 0;    // degrees, up positive
};

struct ExportStation {
  // The record's texts as UTF-8 (utf8FromBytes).
  std::string nameText;
  std::string fromText;
  std::string remarkText;
  // The readings and deltas as the file holds them.
  float compass = 0;
  float tape = 0;
  float clino = 0;
  float deltaNorth = 0;
  float deltaEast = 0;
  // Where the formats put the station, in feet: the file's north and east
  // (their shortest decimals, decimalValue), moved where --at says.
  double north = 0;
  double east = 0;
  Leg leg;                      // of a station that is not assigned (shot_legs.h)
  bool readingsGiveLeg = true;  // false: the leg follows the stored deltas
  float elevation = 0;          // feet, derived
  // Its elevation is reckoned from a station that --elevation gave one:
  // a height above the datum, not above an assumed 0.
  bool elevationKnown = false;
  // The elevation as a third coordinate: where it is known.
  std::optional<float> knownElevation() const {
    return elevationKnown ? std::optional<float>(elevation) : std::nullopt;
  }
  StationKind kind = StationKind::kAssigned;
  // kShot: the first row named fromName; kFromMissing: -1, or its own row
  // when that is the first; kAssigned: the lookup's row, unused.
  int fromRow = -1;
};

// The stations of a survey, one a record: in large pages as the records
// (StationRows), since a chain of tens of thousands of stations otherwise
// costs a page fault for every 4 KiB of it when they are first made.
using ExportStations = std::vector<ExportStation, LargePageAllocator<ExportStation>>;

// Two rows that are one point (--equate A=B).
struct Equate {
  int first = 0;
  int second = 0;
};

// The settings under which the shots' readings give their deltas
// (shot_legs.h).
struct ReductionSettings {
  float declination = 0;
  float clinoCorrection = 0;
  int unlikeShots = 0;  // shots whose readings do not give their deltas
};

struct ExportSurvey {
  std::string title;  // the survey file's name, UTF-8
  SurveyHeader header;
  ReductionSettings reduction;
  // As the file holds them, byte for byte (lookups and .svx names use
  // their names), in table order.
  StationRows records;
  ExportStations stations;  // one a record
  NameIndex names;          // the records' names: the program's index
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
