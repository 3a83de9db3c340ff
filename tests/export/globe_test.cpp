// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/globe/globe.h"

#include <gtest/gtest.h>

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

TEST(Globe, RefusesWhatIsNoProjectedSystem) {
  std::optional<Globe> globe;
  std::string note;
  Status made = Globe::forCrs("EPSG:4326", globe, note);
  EXPECT_FALSE(made.ok());
  EXPECT_FALSE(globe);
  EXPECT_NE(made.message().find("not a projected coordinate system"), std::string::npos)
      << made.message();
  made = Globe::forCrs("EPSG:999999", globe, note);
  EXPECT_FALSE(made.ok());
  EXPECT_FALSE(globe);
  EXPECT_NE(made.message().find("PROJ does not know"), std::string::npos) << made.message();
}

TEST(Globe, NotesAUnitThatIsNoFoot) {
  std::optional<Globe> globe;
  std::string note;
  Status made = Globe::forCrs("EPSG:2227", globe, note);  // US survey feet
  ASSERT_TRUE(made.ok()) << made.message();
  EXPECT_EQ(note, "");
  made = Globe::forCrs("EPSG:32613", globe, note);  // UTM, metres
  ASSERT_TRUE(made.ok()) << made.message();
  EXPECT_EQ(note, "its unit is the metre, so north and east are taken as metres");
}

}  // namespace
}  // namespace travero
