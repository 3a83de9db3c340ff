// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/adjust/survey_adjustment.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/compass_spread.h"
#include "core/instrument_settings.h"
#include "core/shot_deltas.h"
#include "export/adjust/loop_figures.h"
#include "export/adjust/network.h"
#include "export/adjust/station_chains.h"
#include "export/adjust/survey_loops.h"
#include "export/export_status.h"
#include "export/text/number_format.h"

namespace travero {

namespace {

// What every rule works from.
struct Observed {
  const ExportSurvey& survey;
  StationChains chains;
  std::vector<PlanePoint> places;  // chained in table order
  std::vector<double> heights;     // derived
  std::vector<bool> heightGiven;   // per row: --elevation gives it
};

std::string feet(double value) {
  return fixedText(value, 2) + " ft";
}

std::string pairText(const ExportSurvey& survey, const LoopClosure& loop) {
  return "--equate " + survey.stations[static_cast<size_t>(loop.first)].nameText + "=" +
         survey.stations[static_cast<size_t>(loop.second)].nameText;
}

// The compass and transit rules work in double precision, whose last
// digits are the arithmetic's noise (a station set back on 100 comes out
// at 99.99999999999994): their coordinates are kept to a ten-thousandth of
// a foot, as fine as the file's seven digits keep a survey of some hundreds
// of feet and far finer than a tape reads. The program's rule gives the
// program's own single-precision figures, as they stand.
double toTenThousandth(double feet) {
  return std::round(feet * 1e4) / 1e4;
}

bool fixedInNetwork(const Observed& o, int row) {
  return o.survey.stations[static_cast<size_t>(row)].kind == StationKind::kAssigned ||
         !o.chains.rooted(row);
}

// The stations as a network: the assigned stations and the rows that reach
// none fixed where `at` has them, a link a rooted shot with its offset
// `offsets[row]`, elastic (weight 1/length) or every one rigid. Equates are
// the caller's to add.
Network stationNetwork(const Observed& o, int columns, const std::vector<NetworkValue>& at,
                       const std::vector<NetworkValue>& offsets, bool elastic) {
  const size_t count = o.survey.records.size();
  Network n;
  n.columns = columns;
  n.fixed.resize(count);
  n.at = at;
  for (size_t i = 0; i < count; ++i) {
    const int row = static_cast<int>(i);
    n.fixed[i] = fixedInNetwork(o, row);
    if (n.fixed[i]) continue;
    const double length = horizontalLength(o.survey.records[i]);
    n.links.push_back(
        {o.survey.stations[i].fromRow, row, offsets[i], elastic && length > 0 ? 1 / length : 0});
  }
  return n;
}

std::vector<NetworkValue> planeValues(const std::vector<PlanePoint>& points) {
  std::vector<NetworkValue> values;
  values.reserve(points.size());
  for (const PlanePoint& p : points) values.push_back({p.north, p.east, 0});
  return values;
}

std::vector<NetworkValue> storedDeltas(const ExportSurvey& survey) {
  std::vector<NetworkValue> deltas;
  deltas.reserve(survey.records.size());
  for (const ExportStation& s : survey.stations) deltas.push_back({s.deltaNorth, s.deltaEast, 0});
  return deltas;
}

// The network solved, or why not, for `rule`'s message.
Status solve(Network& network, const Observed& o, const std::vector<LoopClosure>& loops,
             const std::string& what) {
  const NetworkSolution solution = solveNetwork(network);
  if (solution.outcome == NetworkOutcome::kSolved) return {};
  // Equates are the last links, one a loop.
  const size_t shots = network.links.size() - loops.size();
  std::string where = "a station reached from no assigned station";
  if (solution.outcome == NetworkOutcome::kRigidConflict) {
    const size_t link = static_cast<size_t>(solution.link);
    where = link >= shots
                ? pairText(o.survey, loops[link - shots])
                : "the shot to " +
                      o.survey.stations[static_cast<size_t>(network.links[link].to)].nameText;
  }
  return exportFailure("the " + what + " at " + where +
                       " falls on shots of no horizontal length, which take no correction");
}

// Loops whose misclosure has no course of any length to go on.
Status checkLengths(const Observed& o, const std::vector<LoopClosure>& loops) {
  for (const LoopClosure& loop : loops) {
    if (loop.perimeter == 0 && loop.misclosureDistance != 0) {
      return exportFailure(pairText(o.survey, loop) +
                           " has no course of any length to spread its misclosure of " +
                           feet(loop.misclosureDistance) + " over");
    }
  }
  return {};
}

Status transitPlaces(const Observed& o, const LoopClosure& loop, std::vector<PlanePoint>& places) {
  Status checked = checkLengths(o, {loop});
  if (!checked.ok()) return checked;
  double sumNorth = 0;
  double sumEast = 0;
  for (const LoopCourse& c : loop.courses) {
    sumNorth += std::fabs(c.observed.north);
    sumEast += std::fabs(c.observed.east);
  }
  const auto refuse = [&](const char* runs, const char* part, double misclosure) {
    return exportFailure("no course of " + pairText(o.survey, loop) + " runs " + runs +
                         ", so its " + part + " misclosure of " + feet(std::fabs(misclosure)) +
                         " has nothing to go on");
  };
  if (sumNorth == 0 && loop.misclosure.north != 0) {
    return refuse("north or south", "north", loop.misclosure.north);
  }
  if (sumEast == 0 && loop.misclosure.east != 0) {
    return refuse("east or west", "east", loop.misclosure.east);
  }
  std::vector<NetworkValue> offsets = storedDeltas(o.survey);
  for (const LoopCourse& c : loop.courses) {
    const double north =
        sumNorth == 0 ? 0 : -loop.misclosure.north * std::fabs(c.observed.north) / sumNorth;
    const double east =
        sumEast == 0 ? 0 : -loop.misclosure.east * std::fabs(c.observed.east) / sumEast;
    // The correction is of the course as walked; a reversed one's shot
    // runs the other way.
    const double sign = c.reversed ? -1 : 1;
    NetworkValue& shot = offsets[static_cast<size_t>(c.shot)];
    shot = {shot[0] + sign * north, shot[1] + sign * east};
  }
  Network n = stationNetwork(o, 2, planeValues(o.places), offsets, false);
  Status solved = solve(n, o, {}, "misclosure");
  if (!solved.ok()) return solved;
  places.clear();
  for (const NetworkValue& v : n.at) places.push_back({v[0], v[1]});
  return {};
}

// Each row's deltas as the program's table holds them when the file is
// saved after a shot or a recalculation: those its readings give under the
// settings found for the shots, in full single precision, where they give
// the stored deltas to the file's seven digits; elsewhere the stored ones.
std::vector<ShotDeltas> tableDeltas(const ExportSurvey& survey) {
  InstrumentSettings settings;
  settings.declination = survey.reduction.declination;
  settings.clinoCorrection = survey.reduction.clinoCorrection;
  std::vector<ShotDeltas> deltas;
  deltas.reserve(survey.stations.size());
  for (const ExportStation& s : survey.stations) {
    const bool reduced = s.kind != StationKind::kAssigned && s.readingsGiveLeg;
    deltas.push_back(reduced ? shotDeltas({s.compass, s.tape, s.clino}, settings)
                             : ShotDeltas{s.deltaNorth, s.deltaEast});
  }
  return deltas;
}

Status programPlaces(const Observed& o, const LoopClosure& loop, std::vector<PlanePoint>& places) {
  const ExportSurvey& survey = o.survey;
  float run = 0;
  for (const StationRecord& r : survey.records) run += r.tape;
  if (run == 0) {
    return exportFailure("the run has no length, so the C command would spread nothing");
  }
  // Chained again along the deltas the table holds, as its recalculation
  // chains them, not the seven digits of the stored ones.
  const std::vector<ShotDeltas> deltas = tableDeltas(survey);
  const std::vector<PlanePoint> chained = chainInTableOrder(survey, deltas);
  std::vector<SpreadRow> rows;
  rows.reserve(survey.records.size());
  for (size_t i = 0; i < survey.records.size(); ++i) {
    rows.push_back({deltas[i].north, deltas[i].east, static_cast<float>(chained[i].north),
                    static_cast<float>(chained[i].east)});
  }
  const SpreadRow& a = rows[static_cast<size_t>(loop.first)];
  const SpreadRow& b = rows[static_cast<size_t>(loop.second)];
  const float dN = b.north - a.north;
  const float dE = b.east - a.east;
  switch (spreadCompassError(rows, dN, dE)) {
    case SpreadOutcome::kAllEastWest:
      return exportFailure(
          "the shots all run east-west, so the compass cannot explain the "
          "east-west misclosure of " +
          pairText(survey, loop));
    case SpreadOutcome::kAllNorthSouth:
      return exportFailure(
          "the shots all run north-south, so the compass cannot explain the "
          "north-south misclosure of " +
          pairText(survey, loop));
    case SpreadOutcome::kBeyondFigures:
      return exportFailure("the corrections of " + pairText(survey, loop) +
                           " run beyond the figures a survey file can hold");
    case SpreadOutcome::kSpread:
      break;
  }
  places.clear();
  for (const SpreadRow& r : rows) places.push_back({decimalValue(r.north), decimalValue(r.east)});
  return {};
}

// Does a pair tie heights? When its loop is closed, or both of its known
// points have a given elevation (measureLoop then gives it a vertical
// misclosure).
bool tiesHeights(const LoopClosure& loop) {
  return loop.verticalMisclosure.has_value();
}

// The compass rule as least squares, over the plan (north and east), the
// heights or both at once: one factorisation serves all three when the
// pairs tie heights as they tie the plan. Each row's values in `places`
// and `heights`, for what was asked.
Status compassRule(const Observed& o, const std::vector<LoopClosure>& loops, bool plan,
                   bool heights, std::vector<PlanePoint>* places, std::vector<double>* elevations) {
  if (plan) {
    Status checked = checkLengths(o, loops);
    if (!checked.ok()) return checked;
  }
  const size_t count = o.survey.records.size();
  const size_t h = plan ? 2 : 0;  // the column of the heights
  std::vector<NetworkValue> at(count);
  std::vector<NetworkValue> offsets(count);
  for (size_t i = 0; i < count; ++i) {
    const ExportStation& s = o.survey.stations[i];
    if (plan) {
      at[i] = {o.places[i].north, o.places[i].east, 0};
      offsets[i] = {s.deltaNorth, s.deltaEast, 0};
    }
    if (heights) {
      at[i][h] = o.heights[i];
      offsets[i][h] = shotRise(o.survey.stations[i]);
    }
  }
  Network n = stationNetwork(o, static_cast<int>(h) + (heights ? 1 : 0), at, offsets, true);
  std::vector<LoopClosure> tied;
  for (const LoopClosure& loop : loops) {
    if (!plan && !tiesHeights(loop)) continue;
    n.links.push_back({loop.first, loop.second, {}, 0});
    tied.push_back(loop);
  }
  Status solved = solve(n, o, tied, plan ? "misclosure" : "vertical misclosure");
  if (!solved.ok()) return solved;
  if (places != nullptr) {
    places->clear();
    for (const NetworkValue& v : n.at) places->push_back({v[0], v[1]});
  }
  if (elevations != nullptr) {
    elevations->clear();
    for (const NetworkValue& v : n.at) elevations->push_back(v[h]);
  }
  return {};
}

Status adjustedPlaces(Adjustment adjustment, const Observed& o,
                      const std::vector<LoopClosure>& loops, std::vector<PlanePoint>& places) {
  switch (adjustment) {
    case Adjustment::kCompass:
      return compassRule(o, loops, true, false, &places, nullptr);
    case Adjustment::kTransit:
      return transitPlaces(o, loops.front(), places);
    case Adjustment::kProgram:
      return programPlaces(o, loops.front(), places);
    case Adjustment::kNone:
      break;
  }
  places = o.places;
  return {};
}

bool hasInclinations(const ExportSurvey& survey) {
  if (clinometerUnit(survey.header.settings.clinoMode) != ClinometerUnit::kNone) return true;
  for (const StationRecord& r : survey.records) {
    if (r.clino != 0) return true;
  }
  return false;
}

// Where B stands from A at `places`, if not on it.
std::optional<PlanePoint> gapLeft(const LoopClosure& loop, const std::vector<PlanePoint>& places) {
  const PlanePoint& a = places[static_cast<size_t>(loop.first)];
  const PlanePoint& b = places[static_cast<size_t>(loop.second)];
  const PlanePoint gap{b.north - a.north, b.east - a.east};
  if (std::hypot(gap.north, gap.east) < kNoMisclosure) return std::nullopt;
  return gap;
}

// The courses' bearings and distances, what the adjustment leaves open,
// and the areas, from `described`.
void describe(const Observed& o, const std::vector<PlanePoint>* described, SurveyClosure& closure) {
  for (LoopClosure& loop : closure.loops) {
    if (described != nullptr) {
      loop.leftOpen = gapLeft(loop, *described);
      for (LoopCourse& c : loop.courses) {
        const PlanePoint& from = (*described)[static_cast<size_t>(c.from)];
        const PlanePoint& to = (*described)[static_cast<size_t>(c.to)];
        const PlanePoint d{to.north - from.north, to.east - from.east};
        c.bearing = azimuthOf(d);
        c.distance = std::hypot(d.north, d.east);
      }
    }
    if (!loop.closed) continue;
    // A loop left open is walked from A to B and closed from B to A.
    const bool open = loop.leftOpen.has_value();
    loop.area = polygonArea(closure.adjustment == Adjustment::kNone
                                ? observedCorners(loop, o.places)
                                : loopCorners(loop, closure.adjusted, open));
    if (described != nullptr) {
      loop.describedArea = polygonArea(loopCorners(loop, *described, open));
    }
  }
}

}  // namespace

Status closeSurvey(const ClosureRequest& request, ExportSurvey& survey, SurveyClosure& closure) {
  closure = SurveyClosure{};
  closure.adjustment = request.adjustment;
  // The declination the shots were reduced with, which a later change of
  // the setting, saved without a recalculation, does not undo.
  const float reducedWith = survey.reduction.declination;
  closure.basis = {reducedWith != 0, reducedWith};
  closure.heightsObserved = hasInclinations(survey);
  if (request.adjustment == Adjustment::kNone && !request.describe) return {};

  const size_t count = survey.records.size();
  Observed o{survey, traceChains(survey), chainInTableOrder(survey), {}, {}};
  o.heightGiven.assign(count, false);
  for (const GivenElevation& g : request.elevations)
    o.heightGiven[static_cast<size_t>(g.row)] = true;
  for (const ExportStation& s : survey.stations) o.heights.push_back(s.elevation);

  Status walked = walkLoops(survey, o.chains, closure.loops);
  if (!walked.ok()) return walked;
  for (LoopClosure& loop : closure.loops) {
    const bool heightsKnown = loop.closed || (o.heightGiven[static_cast<size_t>(loop.start)] &&
                                              o.heightGiven[static_cast<size_t>(loop.end)]);
    measureLoop(o.places, closure.heightsObserved && heightsKnown ? &o.heights : nullptr, loop);
  }

  const std::string rule = "--adjust " + std::string(adjustmentName(request.adjustment)) + ": ";
  closure.chained = o.places;
  closure.chainedElevations = o.heights;
  closure.adjustedElevations = o.heights;
  const bool heights = request.adjustment != Adjustment::kNone && closure.heightsObserved;
  const bool together = heights && request.adjustment == Adjustment::kCompass &&
                        std::all_of(closure.loops.begin(), closure.loops.end(), tiesHeights);
  Status adjusted = together
                        ? compassRule(o, closure.loops, true, true, &closure.adjusted,
                                      &closure.adjustedElevations)
                        : adjustedPlaces(request.adjustment, o, closure.loops, closure.adjusted);
  if (adjusted.ok() && heights && !together) {
    adjusted = compassRule(o, closure.loops, false, true, nullptr, &closure.adjustedElevations);
  }
  if (!adjusted.ok()) return exportFailure(rule + adjusted.message());

  std::vector<PlanePoint> compass;
  const std::vector<PlanePoint>* described = &closure.adjusted;
  closure.describedBy = request.adjustment;
  if (request.adjustment == Adjustment::kNone) {
    Status byCompass = compassRule(o, closure.loops, true, false, &compass, nullptr);
    described = byCompass.ok() ? &compass : nullptr;
    closure.describedBy = byCompass.ok() ? std::optional(Adjustment::kCompass) : std::nullopt;
    if (!byCompass.ok()) closure.notDescribed = byCompass.message();
  }
  if (request.describe) describe(o, described, closure);
  if (request.adjustment == Adjustment::kNone) return {};
  for (size_t i = 0; i < count; ++i) {
    const PlanePoint& p = closure.adjusted[i];
    // Elevations are single precision, as the formats take them.
    const float elevation = static_cast<float>(closure.adjustedElevations[i]);
    if (!std::isfinite(p.north) || !std::isfinite(p.east) || !std::isfinite(elevation)) {
      return exportFailure(rule + "station " + survey.stations[i].nameText +
                           " would move beyond the figures a survey file can hold");
    }
  }
  const bool rounded = request.adjustment != Adjustment::kProgram;
  for (size_t i = 0; i < count; ++i) {
    ExportStation& s = survey.stations[i];
    const PlanePoint& p = closure.adjusted[i];
    s.north = rounded ? toTenThousandth(p.north) : p.north;
    s.east = rounded ? toTenThousandth(p.east) : p.east;
    s.elevation = static_cast<float>(closure.adjustedElevations[i]);
  }
  return {};
}

}  // namespace travero
