#include "export/globe/globe.h"

#include <gtest/gtest.h>

namespace travero {
namespace {

TEST(Globe, TheOriginStationIsWhereItWasPutAndNorthIsTrueNorth) {
  std::string failure;
  std::optional<Globe> globe = Globe::forOrigin(40.5, -105.25, 500, 1000, failure);
  ASSERT_TRUE(globe) << failure;
  std::optional<LonLat> origin = globe->place(500, 1000, failure);
  ASSERT_TRUE(origin) << failure;
  EXPECT_NEAR(origin->longitude, -105.25, 1e-12);
  EXPECT_NEAR(origin->latitude, 40.5, 1e-12);
  // 1000 feet north: the same meridian, about 0.00274 degrees further north
  // (a degree of latitude there is some 364,000 feet).
  std::optional<LonLat> north = globe->place(500, 2000, failure);
  ASSERT_TRUE(north) << failure;
  EXPECT_NEAR(north->longitude, -105.25, 1e-12);
  EXPECT_NEAR(north->latitude - 40.5, 1000 / 364000.0, 2e-5);
  std::optional<LonLat> east = globe->place(1500, 1000, failure);
  ASSERT_TRUE(east) << failure;
  EXPECT_GT(east->longitude, -105.25);
}

TEST(Globe, RefusesWhatIsNoProjectedSystem) {
  std::string failure;
  std::string note;
  EXPECT_FALSE(Globe::forCrs("EPSG:4326", failure, note));
  EXPECT_NE(failure.find("not a projected coordinate system"), std::string::npos) << failure;
  failure.clear();
  EXPECT_FALSE(Globe::forCrs("EPSG:999999", failure, note));
  EXPECT_NE(failure.find("PROJ does not know"), std::string::npos) << failure;
}

TEST(Globe, NotesAUnitThatIsNoFoot) {
  std::string failure;
  std::string note;
  ASSERT_TRUE(Globe::forCrs("EPSG:2227", failure, note)) << failure;  // US survey feet
  EXPECT_EQ(note, "");
  ASSERT_TRUE(Globe::forCrs("EPSG:32613", failure, note)) << failure;  // UTM, metres
  EXPECT_EQ(note, "its unit is the metre, so north and east are taken as metres");
}

}  // namespace
}  // namespace travero
