// The survey on the globe, through PROJ: either north and east already are
// coordinates of a projected coordinate system (--crs), or one station sits
// at a given latitude and longitude and the survey lies on an azimuthal
// equidistant plane (WGS 84) centred there, in feet of 0.3048 m, its north
// true north (--origin). Positions come out as WGS 84 longitude and
// latitude. No projection formula of our own is used.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace travero {

struct LonLat {
  double longitude = 0;
  double latitude = 0;
};

class Globe {
 public:
  // A plane of the coordinate system `crs` (EPSG:N, or anything else PROJ
  // takes for a projected system). In `note` a line for the user when its
  // unit is no foot, as the numbers are taken in its own unit.
  static std::optional<Globe> forCrs(const std::string& crs, std::string& failure,
                                     std::string& note);
  // The plane on which the point (originEast, originNorth), in feet, lies
  // at `latitude`, `longitude`.
  static std::optional<Globe> forOrigin(double latitude, double longitude, double originEast,
                                        double originNorth, std::string& failure);

  Globe(Globe&&) noexcept;
  Globe& operator=(Globe&&) noexcept;
  ~Globe();

  // The point (east, north) of the plane, or nothing (with the reason in
  // `failure`) when PROJ cannot place it.
  std::optional<LonLat> place(double east, double north, std::string& failure) const;

 private:
  struct Proj;
  explicit Globe(std::unique_ptr<Proj> proj);
  static std::optional<Globe> create(const std::string& source, std::string& failure,
                                     std::string* note);

  std::unique_ptr<Proj> proj_;
};

// The PROJ definition of the --origin plane, as Globe::forOrigin uses it.
std::string originPlaneDefinition(double latitude, double longitude, double originEast,
                                  double originNorth);

}  // namespace travero
