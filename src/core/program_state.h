// Everything the program knows during a run: the station table, the prefix,
// the station shot last, the instrument settings, the data-file defaults and
// the map aspects. Created once at start-up and passed by reference to every
// command; there is no other program state. What a dialogue reads or looks
// up it returns to its caller: nothing here carries a result from one call
// to the next.
#pragma once

#include <cstddef>
#include <string>

#include "core/station_table.h"

namespace travero {

struct InstrumentSettings {
  float QZ = 0;  // compass notation: 0 azimuth, 1 quadrant bearings, 0.9 gradians
  float declination = 0;
  float backsightInUse = 0;
  float backDeclination = 0;
  float tapeFactor = 1;  // feet per tape unit
  float clinoMode = 0;   // 0 none, 1 degrees, 0.9 gradians, 2 semicircular
  float clinoCorrection = 0;
  float offsetsInUse = 0;
  float reservedSetting1 = 0;
  float reservedSetting2 = 0;
  float degreesPerRadian = 57.29578f;
  float feetPerMeter = 3.28083f;
  float feetPerPole = 16.5f;
  float feetPerChain = 66;
};

struct ProgramState {
  StationTable stations{100};
  std::string stationPrefix = "prefix";
  // The default FROM of the next shot: the station a shot or an assignment
  // named last, kept from one S command to the next.
  std::string lastStation;
  InstrumentSettings settings;
  std::string dataDrive = "A:";
  std::string dataExtension = ".TRV";
  float SCRX = 0.9130932f;
  float PRNX = 0.989175f;
  // The text storage the program allows itself, fixed when the table is made.
  size_t textBudget = 0;

  int stationCount() const { return stations.count(); }
  int capacity() const { return stations.capacity(); }
};

// The text budget for a table with rows 0 .. capacity.
size_t textBudgetFor(int capacity);

}  // namespace travero
