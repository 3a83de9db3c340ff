// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/shot_legs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/shot_deltas.h"

namespace travero {

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;
// Settings found from the shots agree to a few thousandths of a degree;
// the readings then give the deltas to the file's seven digits.
constexpr double kWindow = 0.002;

double wrapped(double degrees, double from) {
  double turn = std::fmod(degrees - from, 360.0);
  if (turn < 0) turn += 360;
  return from + turn;
}

bool hasLeg(const ExportStation& s) {
  return s.kind != StationKind::kAssigned;
}

double horizontalOf(const ExportStation& s) {
  return std::hypot(static_cast<double>(s.deltaNorth), static_cast<double>(s.deltaEast));
}

// Whether the readings give the stored deltas under the settings, to what
// the file's seven digits keep of them.
bool givesDeltas(const ExportStation& s, float declination, float correction) {
  InstrumentSettings settings;
  settings.declination = declination;
  settings.clinoCorrection = correction;
  const ShotDeltas d = shotDeltas({s.compass, s.tape, s.clino}, settings);
  const double tolerance = 2e-6 * std::max(std::fabs(static_cast<double>(s.tape)), horizontalOf(s));
  return std::fabs(static_cast<double>(d.north) - s.deltaNorth) <= tolerance &&
         std::fabs(static_cast<double>(d.east) - s.deltaEast) <= tolerance;
}

// The middle of the largest bunch of values within kWindow of each other,
// or nothing when there are none.
std::optional<float> densest(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  size_t best = 0;
  size_t bestCount = 0;
  for (size_t first = 0, last = 0; first < values.size(); ++first) {
    while (last < values.size() && values[last] - values[first] <= kWindow) ++last;
    if (last - first > bestCount) {
      best = first;
      bestCount = last - first;
    }
  }
  return static_cast<float>(values[best + bestCount / 2]);
}

// The declination each shot's readings and deltas imply.
std::optional<float> impliedDeclination(const ExportStations& stations) {
  std::vector<double> values;
  for (const ExportStation& s : stations) {
    if (!hasLeg(s) || horizontalOf(s) == 0) continue;
    const double bearing = std::atan2(s.deltaEast, s.deltaNorth) * kDegrees;
    values.push_back(wrapped(s.compass - bearing, -180));
  }
  return densest(std::move(values));
}

// The corrections each inclined shot implies: its reading less or plus the
// angle whose cosine is its horizontal over its tape. Nearly level shots
// are left out, as that angle is poorly known there.
std::optional<float> impliedCorrection(const ExportStations& stations) {
  std::vector<double> values;
  for (const ExportStation& s : stations) {
    if (!hasLeg(s) || s.tape <= 0) continue;
    const double ratio = horizontalOf(s) / s.tape;
    if (ratio > std::cos(1 / kDegrees)) continue;
    const double angle = std::acos(std::min(ratio, 1.0)) * kDegrees;
    values.push_back(s.clino - angle);
    values.push_back(s.clino + angle);
  }
  return densest(std::move(values));
}

int shotsGivingDeltas(const ExportStations& stations, float declination, float correction) {
  int count = 0;
  for (const ExportStation& s : stations) {
    if (hasLeg(s) && givesDeltas(s, declination, correction)) ++count;
  }
  return count;
}

// The leg that reaches the stored deltas, for a shot whose readings do not.
Leg legOfDeltas(const ExportStation& s, float correction) {
  const double horizontal = horizontalOf(s);
  const double tape = std::fabs(static_cast<double>(s.tape));
  const double bearing =
      horizontal == 0 ? 0 : wrapped(std::atan2(s.deltaEast, s.deltaNorth) * kDegrees, 0);
  // Up or down as the reading says; level where the horizontal is longer.
  const double cosine = tape > 0 ? std::min(horizontal / tape, 1.0) : 1.0;
  const double sign = s.clino - correction < 0 ? -1 : 1;
  const double rise = sign * tape * std::sin(std::acos(cosine));
  return {static_cast<float>(std::hypot(horizontal, rise)),
          static_cast<float>(bearing >= 360 ? 0 : bearing),
          static_cast<float>(std::atan2(rise, horizontal) * kDegrees)};
}

// A value found from the shots, as it was likely typed: rounded to whole
// degrees, then to one decimal and on, and at last as found.
void addTidied(std::optional<float> found, std::vector<float>& candidates) {
  if (!found) return;
  for (double scale : {1.0, 10.0, 100.0, 1000.0, 10000.0}) {
    candidates.push_back(static_cast<float>(std::round(*found * scale) / scale));
  }
  candidates.push_back(*found);
}

}  // namespace

ReductionSettings deriveLegs(ExportStations& stations, float fileDeclination) {
  const auto legs = static_cast<int>(std::count_if(stations.begin(), stations.end(), hasLeg));
  // The file's own settings first, then the tidiest of those found: a
  // later pair must do better to be taken. Where the file's settings give
  // every shot its deltas (most files), none can, and none is looked for.
  ReductionSettings found{fileDeclination, 0, 0};
  int most = shotsGivingDeltas(stations, fileDeclination, 0);
  if (most < legs) {
    std::vector<float> declinations = {fileDeclination};
    addTidied(impliedDeclination(stations), declinations);
    std::vector<float> corrections = {0};
    addTidied(impliedCorrection(stations), corrections);
    for (float d : declinations) {
      for (float c : corrections) {
        if (d == fileDeclination && c == 0) continue;  // counted above
        const int count = shotsGivingDeltas(stations, d, c);
        if (count > most) {
          most = count;
          found.declination = d;
          found.clinoCorrection = c;
        }
      }
    }
  }
  for (ExportStation& s : stations) {
    if (!hasLeg(s)) continue;
    s.readingsGiveLeg = most == legs || givesDeltas(s, found.declination, found.clinoCorrection);
    if (s.readingsGiveLeg) {
      float bearing = s.compass - found.declination;
      if (bearing < 0) bearing += 360;
      if (bearing >= 360) bearing -= 360;
      s.leg = {s.tape, bearing, s.clino - found.clinoCorrection};
    } else {
      s.leg = legOfDeltas(s, found.clinoCorrection);
      ++found.unlikeShots;
    }
  }
  return found;
}

std::string unlikeShotsWarning(int shots) {
  return std::to_string(shots) +
         " shots' readings do not give their stored deltas: a setting changed or a shot was "
         "edited without recalculating; the export follows the stored coordinates";
}

}  // namespace travero
