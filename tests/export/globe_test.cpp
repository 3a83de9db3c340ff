// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/globe/globe.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace travero {
namespace {

TEST(Globe, TheOriginStationIsWhereItWasPutAndNorthIsTrueNorth) {
  std::optional<Globe> globe;
  Status made = Globe::forOrigin(40.5, -105.25, 500, 1000, globe);
  ASSERT_TRUE(made.ok()) << made.message();
  ASSERT_TRUE(globe);
  LonLat origin;
  Status placed = globe->place(500, 1000, origin);
  ASSERT_TRUE(placed.ok()) << placed.message();
  EXPECT_NEAR(origin.longitude, -105.25, 1e-12);
  EXPECT_NEAR(origin.latitude, 40.5, 1e-12);
  // 1000 feet north: the same meridian, about 0.00274 degrees further north
  // (a degree of latitude there is some 364,000 feet).
  LonLat north;
  placed = globe->place(500, 2000, north);
  ASSERT_TRUE(placed.ok()) << placed.message();
  EXPECT_NEAR(north.longitude, -105.25, 1e-12);
  EXPECT_NEAR(north.latitude - 40.5, 1000 / 364000.0, 2e-5);
  LonLat east;
  placed = globe->place(1500, 1000, east);
  ASSERT_TRUE(placed.ok()) << placed.message();
  EXPECT_GT(east.longitude, -105.25);
}

bool sameBits(const LonLat& a, const LonLat& b) {
  return std::bit_cast<uint64_t>(a.longitude) == std::bit_cast<uint64_t>(b.longitude) &&
         std::bit_cast<uint64_t>(a.latitude) == std::bit_cast<uint64_t>(b.latitude);
}

// Many points are placed on a few threads as one by one, and the first
// that has no place is the one named, whichever thread met it.
TEST(Globe, PlacesManyPointsAsOneByOne) {
  std::optional<Globe> globe;
  Globe::Start start;
  ASSERT_TRUE(Globe::forOrigin(-33.865, 151.2094, 500, 1000, globe, &start).ok());
  std::vector<PlanePosition> points(40'000);
  // A grid of 200 columns.
  for (size_t i = 0; i < points.size(); ++i) {
    const size_t row = i / 200;
    points[i] = {500 + static_cast<double>(i % 200) * 37.5 - 3000,
                 1000 + static_cast<double>(row) * 41.25 - 4000};
  }
  std::vector<LonLat> places;
  size_t failed = 0;
  ASSERT_TRUE(globe->placeAll(points, places, failed).ok());
  ASSERT_EQ(places.size(), points.size());
  int differ = 0;
  for (size_t i = 0; i < points.size(); i += 7) {
    LonLat one;
    ASSERT_TRUE(globe->place(points[i].east, points[i].north, one).ok());
    if (!sameBits(one, places[i])) ++differ;
  }
  EXPECT_EQ(differ, 0);

  // A point that is no number has no place.
  const double none = std::numeric_limits<double>::quiet_NaN();
  LonLat nowhere;
  const Status beyond = globe->place(none, 1000, nowhere);
  ASSERT_FALSE(beyond.ok());
  for (size_t at : {size_t{39'990}, size_t{25'000}, size_t{3}}) {
    points[at] = {none, 1000};
    EXPECT_EQ(globe->placeAll(points, places, failed).message(), beyond.message());
    EXPECT_EQ(failed, at);
  }
}

TEST(Globe, RefusesWhatIsNoProjectedSystem) {
  std::optional<Globe> globe;
  Status made = Globe::forCrs("EPSG:4326", globe);
  EXPECT_FALSE(made.ok());
  EXPECT_FALSE(globe);
  EXPECT_NE(made.message().find("not a projected coordinate system"), std::string::npos)
      << made.message();
  made = Globe::forCrs("EPSG:999999", globe);
  EXPECT_FALSE(made.ok());
  EXPECT_FALSE(globe);
  EXPECT_NE(made.message().find("PROJ does not know"), std::string::npos) << made.message();
}

// North and east are in the system's own unit, whose length PROJ gives.
TEST(Globe, KnowsTheUnitOfItsNorthAndEast) {
  struct Case {
    const char* crs;
    const char* unit;
    double metres;
  };
  const Case cases[] = {{"EPSG:2227", "US survey foot", 1200 / 3937.0},
                        {"EPSG:32613", "metre", 1},
                        {"EPSG:2272", "US survey foot", 1200 / 3937.0},
                        {"EPSG:27700", "metre", 1}};
  for (const Case& c : cases) {
    std::optional<Globe> globe;
    Status made = Globe::forCrs(c.crs, globe);
    ASSERT_TRUE(made.ok()) << c.crs << ": " << made.message();
    EXPECT_EQ(globe->unit().name, c.unit) << c.crs;
    EXPECT_NEAR(globe->unit().metres, c.metres, 1e-12) << c.crs;
  }
  std::optional<Globe> origin;
  ASSERT_TRUE(Globe::forOrigin(40.5, -105.25, 0, 0, origin).ok());
  EXPECT_NEAR(origin->unit().metres, 0.3048, 1e-12);
}

}  // namespace
}  // namespace travero
