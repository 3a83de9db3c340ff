// SPDX-License-Identifier: GPL-2.0-or-later
#include "closure/loop_closure.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/compass_spread.h"
#include "core/dialogue.h"
#include "core/formatted_number.h"
#include "core/number_text.h"
#include "core/rounding.h"
#include "core/station_lookup.h"
#include "core/units.h"

namespace travero {

namespace {

// Keeps the direction's division defined when dN is 0.
constexpr float kNorthBias = 1e-8f;
constexpr float kConfirmAbovePercent = 5;
// Twice the square feet of an acre: the shoelace sum is a doubled area.
constexpr float kDoubledSquareFeetPerAcre = 87120;

struct Closure {
  float dN = 0;
  float dE = 0;
  float distance = 0;
  float direction = 0;  // degrees clockwise from north, 0 <= d < 360
};

Closure measureClosure(const StationRow& a, const StationRow& b) {
  Closure c;
  c.dN = b.north - a.north;
  c.dE = b.east - a.east;
  c.distance = std::sqrt(c.dN * c.dN + c.dE * c.dE);
  float denominator = c.dN + kNorthBias;
  // A negative dN no larger than the bias would cancel it or turn its sign,
  // and the fix-up below would then put B on the wrong side: dN itself
  // keeps the quadrant.
  if (c.dN < 0 && denominator >= 0) denominator = c.dN;
  c.direction = std::atan(c.dE / denominator) * kDegreesPerRadian;
  if (c.dN < 0) c.direction += 180;
  if (c.direction < 0) c.direction += 360;
  return c;
}

// Asks a single-key question; true unless the answer is "N".
bool goesOn(Console& console, const char* question) {
  console.print(question);
  return askKey(console) != "N";
}

float runLength(const StationTable& table) {
  float run = 0;
  for (int i = 0; i < table.count(); ++i) run += table.row(i).tape;
  return run;
}

// Spreads the error as a compass error (compass_spread.h). Returns a line
// saying why not, with no coordinate changed, when the compass cannot
// explain the error.
std::optional<std::string> distribute(StationTable& table, const Closure& c) {
  std::vector<SpreadRow> rows;
  rows.reserve(static_cast<size_t>(table.count()));
  for (int i = 0; i < table.count(); ++i) {
    const StationRow r = table.row(i);
    rows.push_back({r.deltaNorth, r.deltaEast, r.north, r.east});
  }
  switch (spreadCompassError(rows, c.dN, c.dE)) {
    case SpreadOutcome::kAllEastWest:
      return "The shots all run east-west: the compass can't explain an east-west error.";
    case SpreadOutcome::kAllNorthSouth:
      return "The shots all run north-south: the compass can't explain a north-south error.";
    case SpreadOutcome::kBeyondFigures:
      return "The corrections run beyond the figures I can hold; nothing is moved.";
    case SpreadOutcome::kSpread:
      break;
  }
  for (int i = 0; i < table.count(); ++i) {
    const SpreadRow& moved = rows[static_cast<size_t>(i)];
    table.setCoordinates(i, moved.north, moved.east);
  }
  return std::nullopt;
}

// The shoelace sum along the table, rows 1 .. count-1 joined to the row
// before; no term joins the last row back to row 0.
float enclosedAcres(const StationTable& table) {
  float doubled = 0;
  for (int i = 1; i < table.count(); ++i) {
    const StationRow here = table.row(i);
    const StationRow before = table.row(i - 1);
    doubled += (here.north + before.north) * (here.east - before.east);
  }
  return std::fabs(doubled / kDoubledSquareFeetPerAcre);
}

std::string roundedText(float value) {
  return numberText(roundHalfUp(value));
}

}  // namespace

void closeLoop(ProgramState& state, Platform& platform) {
  Console& console = platform.console;
  console.printLine("Close a survey loop to check for blunder.");
  const FoundStation a = promptStation(state, console, "First closure station ->");
  if (!a.row) return;
  const FoundStation b =
      promptStation(state, console, "Second name for the same closure station ->");
  if (!b.row) return;

  const Closure c = measureClosure(state.stations.row(*a.row), state.stations.row(*b.row));
  console.newLine();
  if (!std::isfinite(c.distance) || !std::isfinite(c.direction)) {
    console.printLine("These coordinates lie beyond the figures I can measure a closure with.");
    return;
  }
  console.printLine("The closure error betwixt " + a.name + " and " + b.name + " is " +
                    roundedText(c.distance) + "In the direction " + roundedText(c.direction) +
                    " to " + b.name + " from " + a.name);

  if (!goesOn(console, "Do all the stations lay upon the loop? Y")) return;

  const float run = runLength(state.stations);
  if (run == 0) {
    console.printLine("The run has no length, so the error can't be given as a percentage of it.");
    return;
  }
  const float percentage = c.distance * 100 / run;
  if (!std::isfinite(run) || !std::isfinite(percentage)) {
    console.printLine("The run lies beyond the figures I can form a percentage with.");
    return;
  }
  console.printLine("That's " + formattedNumber(percentage, "###.#") + "% of a run of " +
                    roundedText(run));
  console.newLine();

  if (!goesOn(console,
              "Should I close this loop assuming that all of the error is in the compass? Y")) {
    return;
  }
  if (percentage > kConfirmAbovePercent) {
    // The default rounding mode sends halves to the even neighbour.
    console.print("You don't really expect me to close a loop with " +
                  numberText(std::nearbyint(percentage)) + "% closure error, do you? N");
    if (askKey(console) != "Y") return;
  }
  if (std::optional<std::string> refusal = distribute(state.stations, c)) {
    console.printLine(*refusal);
    return;
  }

  if (!goesOn(console, "I can calculate the acreage in this loop. Your wish is my command. Y")) {
    return;
  }
  console.printLine("Are you sure that this data forms a loop, that each station references the");
  console.print("previous station, and that all the stations are on the loop? N");
  const bool sure = askKey(console) == "Y";

  const float acres = enclosedAcres(state.stations);
  if (std::isfinite(acres)) {
    console.printLine("The area enclosed by this loop is " + formattedNumber(acres, "####.##") +
                      " acres.");
  } else {
    console.printLine("The area enclosed by this loop is beyond the figures I can hold.");
  }
  if (!sure) console.printLine("But I'm not sure either.");
  pauseForKey(console);
}

}  // namespace travero
