// SPDX-License-Identifier: GPL-2.0-or-later
// The survey on the globe, through PROJ: either north and east already are
// coordinates of a projected coordinate system (--crs), or one station sits
// at a given latitude and longitude and the survey lies on an azimuthal
// equidistant plane (WGS 84) centred there, in feet of 0.3048 m, its north
// true north (--origin). Positions come out as WGS 84 longitude and
// latitude. No projection formula of our own is used.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"

namespace travero {

struct LonLat {
  double longitude = 0;
  double latitude = 0;
};

// A point of the plane, in its own unit.
struct PlanePosition {
  double east = 0;
  double north = 0;
};

// The unit of a plane's north and east, as PROJ gives it.
struct AxisUnit {
  std::string name;   // "metre", "US survey foot", "foot"
  double metres = 1;  // its length
};

class Globe {
 public:
  class Start;

  // Into `globe`, a plane of the coordinate system `crs` (EPSG:N, or
  // anything else PROJ takes for a projected system), whose north and east
  // are in its own unit. With `start`, PROJ as it made it ready; without,
  // PROJ is made ready here.
  static Status forCrs(const std::string& crs, std::optional<Globe>& globe, Start* start = nullptr);
  // Into `globe`, the plane on which the point (originEast, originNorth), in
  // feet, lies at `latitude`, `longitude`.
  static Status forOrigin(double latitude, double longitude, double originEast, double originNorth,
                          std::optional<Globe>& globe, Start* start = nullptr);

  Globe(Globe&&) noexcept;
  Globe& operator=(Globe&&) noexcept;
  ~Globe();

  // Into `place`, the point (east, north) of the plane; a failure when
  // PROJ cannot place it.
  Status place(double east, double north, LonLat& place) const;
  // Into `places`, every point of `points` in turn; a failure when PROJ
  // cannot place one, the first such point's index in `failed`. A survey of
  // thousands of points is placed on a few threads, each with a copy of
  // PROJ's transformation, which gives the same places.
  Status placeAll(const std::vector<PlanePosition>& points, std::vector<LonLat>& places,
                  size_t& failed) const;
  // The unit of the plane's north and east.
  const AxisUnit& unit() const { return unit_; }
  // Into `degrees`, the bearing on the plane of true north at the point
  // (east, north): the meridian convergence there, from the meridian as
  // PROJ projects it (0 at the centre of the --origin plane).
  Status trueNorthBearing(double east, double north, double& degrees) const;

 private:
  struct Proj;
  Globe(std::unique_ptr<Proj> proj, AxisUnit unit);
  static Status create(const std::string& source, std::optional<Globe>& globe, Start* start);

  std::unique_ptr<Proj> proj_;
  AxisUnit unit_;
};

// PROJ made ready for a globe: the library loaded, a context made and its
// database opened, which together take longer than reading a large survey.
// A Start does it on a thread of its own, begun as soon as the exporter
// knows that it will need the globe; the globe made later waits for it and
// takes PROJ over. Where no thread can be had, the globe does the work.
class Globe::Start {
 public:
  Start();
  ~Start();  // waits for the thread
  Start(const Start&) = delete;
  Start& operator=(const Start&) = delete;

 private:
  friend class Globe;
  // PROJ made ready, once: by the thread, or here.
  Status take(std::unique_ptr<Proj>& proj);

  std::unique_ptr<Proj> proj_;
  std::future<Status> ready_;
  bool taken_ = false;
};

// The PROJ definition of the --origin plane, as Globe::forOrigin uses it.
std::string originPlaneDefinition(double latitude, double longitude, double originEast,
                                  double originNorth);

}  // namespace travero
