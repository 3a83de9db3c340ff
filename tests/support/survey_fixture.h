// SPDX-License-Identifier: GPL-2.0-or-later
// Station rows and small surveys for tests. A builder sets only the fields
// it names; the rest keep StationRecord's defaults.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/program_state.h"
#include "core/station_table.h"
#include "support/test_platform.h"

namespace travero::testing {

// A name made of a stem and a number, "s" and 12 giving "s12". Appended,
// not "s" + std::to_string(12): g++ 12 at -O3 takes that for an
// overlapping copy and warns.
inline std::string numbered(std::string_view stem, long number) {
  std::string name(stem);
  name += std::to_string(number);
  return name;
}

// A station shot from `from` that already has its coordinates.
inline StationRecord station(std::string name, std::string from, float north, float east) {
  StationRecord r;
  r.name = std::move(name);
  r.fromName = std::move(from);
  r.north = north;
  r.east = east;
  return r;
}

// An assigned station: its own from station, at the given coordinates.
inline StationRecord station(std::string name, float north, float east, std::string remark = {}) {
  StationRecord r;
  r.name = std::move(name);
  r.fromName = r.name;
  r.north = north;
  r.east = east;
  r.remark = std::move(remark);
  return r;
}

// A shot as its readings, not reduced yet.
inline StationRecord shot(std::string name, std::string from, float compass, float tape,
                          float clino = 0) {
  StationRecord r;
  r.name = std::move(name);
  r.fromName = std::move(from);
  r.compass = compass;
  r.tape = tape;
  r.clino = clino;
  return r;
}

// A shot with the text it was typed as and its remark.
inline StationRecord shot(std::string name, std::string from, float compass, float tape,
                          std::string typed, std::string remark) {
  StationRecord r = shot(std::move(name), std::move(from), compass, tape);
  r.originalInput = std::move(typed);
  r.remark = std::move(remark);
  return r;
}

// A shot with its coordinates, as a survey file holds it after reduction.
inline StationRecord shot(std::string name, std::string from, float compass, float tape,
                          float clino, float north, float east, std::string remark = {}) {
  StationRecord r = shot(std::move(name), std::move(from), compass, tape, clino);
  r.north = north;
  r.east = east;
  r.remark = std::move(remark);
  return r;
}

// A fresh state holding `rows` in order.
inline ProgramState surveyOf(const std::vector<StationRecord>& rows, int capacity = 100) {
  ProgramState state = freshState(capacity);
  for (const StationRecord& r : rows) state.stations.append(r);
  return state;
}

}  // namespace travero::testing
