// SPDX-License-Identifier: GPL-2.0-or-later
// One row of the station table: the shot that made a station, its reduction
// and its coordinates, in the order of the survey data file.
#pragma once

#include <string>
#include <vector>

#include "platform/large_pages.h"

namespace travero {

struct StationRecord {
  std::string name;
  std::string fromName;
  float compass = 0;
  float tape = 0;
  float clino = 0;
  std::string originalInput;
  float deltaNorth = 0;
  float deltaEast = 0;
  float north = 0;
  float east = 0;
  std::string remark;
};

// The rows of a station table: with room for the largest, megabytes (see
// large_pages.h).
using StationRows = std::vector<StationRecord, LargePageAllocator<StationRecord>>;

}  // namespace travero
