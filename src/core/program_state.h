// SPDX-License-Identifier: GPL-2.0-or-later
// Everything the program knows during a run: the station table, the prefix,
// the station shot last, the instrument settings, the data-file defaults and
// the map aspects. Created once at start-up and passed by reference to every
// command; there is no other program state. What a dialogue reads or looks
// up it returns to its caller: nothing here carries a result from one call
// to the next.
#pragma once

#include <cstddef>
#include <string>

#include "core/instrument_settings.h"
#include "core/station_table.h"

namespace travero {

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

}  // namespace travero
