// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey/assign_coordinates.h"

#include <string>
#include <utility>

#include "core/dialogue.h"
#include "core/line_prompt.h"
#include "core/station_lookup.h"

namespace travero {

namespace {

// Gives a station its coordinates by hand instead of by reduction. The name, with or without the
// prefix, is searched for first: a match only has its coordinates replaced, otherwise a complete
// record is built and appended. The table is changed only after the questions for that branch are
// answered.
struct Coordinates {
  float north = 0;
  float east = 0;
};

Coordinates askCoordinates(Console& console) {
  Coordinates c;
  c.north = promptDecimal(console, "North ->", PromptMark::kWithoutQuestionMark);
  c.east = promptDecimal(console, "East ->", PromptMark::kWithoutQuestionMark);
  return c;
}

}  // namespace

StationRecord assignedStation(const std::string& name, float north, float east,
                              std::string remark) {
  StationRecord station;
  // Copied in as A always did, so that the texts hold what they held
  // (the free-space figure counts their room).
  station.name = name;
  station.fromName = name;
  station.north = north;
  station.east = east;
  station.remark = std::move(remark);
  station.originalInput = kAssignedInput;
  return station;
}

void moveStation(StationTable& stations, int row, float north, float east) {
  stations.setCoordinates(row, north, east);
}

void assignCoordinates(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  console.clear();
  console.print("Should I prefix this station with \"" + state.stationPrefix + "\"Y");
  // Any key but N keeps the prefix. It becomes part of the name that is both searched for and
  // stored.
  const std::string prefix = askKey(console) == "N" ? std::string() : state.stationPrefix;
  console.print("Assign coordinates to station -> " + prefix);
  const std::string typed = promptText(console, "", PromptMark::kWithoutQuestionMark);
  // Tests the typed part alone, so an empty answer cancels even when a prefix would have made the
  // name non-empty.
  if (typed.empty() || typed == "-") {
    console.printLine("Assign cancelled.");
    return;
  }
  const std::string name = prefix + typed;

  // Retyping a station means moving it; a second row of the same name would
  // never be found.
  const int existing = state.stations.find(name);
  if (existing >= 0) {
    console.printLine("Assign new coordinates to existing station");
    const Coordinates c = askCoordinates(console);
    moveStation(state.stations, existing, c.north, c.east);
    return;
  }

  // Comes after the search for an existing row, because moving a station needs no new row and so
  // still works in a full table.
  if (refuseWhenFull(state, console)) return;
  console.bell();
  console.printLine("I can't find it. Must be a new station.");
  console.printLine("Assign original coordinates");
  const Coordinates c = askCoordinates(console);
  std::string remark = promptWholeLine(console, "Remark ->");
  state.stations.append(assignedStation(name, c.north, c.east, std::move(remark)));
  state.lastStation = name;
}

}  // namespace travero
