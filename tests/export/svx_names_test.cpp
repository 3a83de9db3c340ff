// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/svx_names.h"

#include <gtest/gtest.h>

#include "export/export_survey.h"
#include "export_fixture.h"

namespace travero {
namespace {

std::vector<std::string> namesOf(const std::vector<std::string>& stationNames) {
  StationRows records;
  records.reserve(stationNames.size());
  for (const std::string& n : stationNames) records.push_back(testing::assigned(n, 0, 0));
  return svxStationNames(buildExportSurvey(SurveyHeader{}, records));
}

TEST(SvxNames, ValidNamesStayCaseApartAndOthersAreMadeValid) {
  EXPECT_EQ(namesOf({"A1", "a1", "st-1_b", "B 2", "C,3", "D\xC3\xA9", "F\x82", "", "x.y"}),
            (std::vector<std::string>{"A1", "a1", "st-1_b", "B_202", "C_2C3", "D_C3_A9", "F_82",
                                      "_", "x_2Ey"}));
}

TEST(SvxNames, RepeatedAndCollidingNamesGetNamesOfTheirOwn) {
  // "B_202" is a real name, so the made-up name of "B 2" must step aside;
  // the second and third "a1" and the second "B 2" are renamed.
  EXPECT_EQ(
      namesOf({"B 2", "a1", "B_202", "a1", "a1_2", "B 2", "a1"}),
      (std::vector<std::string>{"B_202_2", "a1", "B_202", "a1_3", "a1_2", "B_202_2_2", "a1_4"}));
  // Rows of no name are named "_", and repeated like any other.
  EXPECT_EQ(namesOf({"", "_", "", "x"}), (std::vector<std::string>{"__2", "_", "__2_2", "x"}));
}

}  // namespace
}  // namespace travero
