#include "core/station_table.h"

#include <gtest/gtest.h>

#include "core/free_space.h"
#include "core/number_text.h"
#include "core/station_lookup.h"
#include "support/test_platform.h"

namespace travero {
namespace {

StationRecord named(const std::string& name) {
  StationRecord r;
  r.name = name;
  r.fromName = name;
  return r;
}

ProgramState withStations(const std::vector<std::string>& names, int capacity = 100) {
  ProgramState state = testing::freshState(capacity);
  for (const std::string& n : names) state.stations.append(named(n));
  return state;
}

TEST(FindStation, TheLowestRowInUseWins) {
  ProgramState state = withStations({"X", "Y", "Z", "A", "B", "C", "D", "A"});
  testing::TestPlatform tp;
  state.keyAnswer = "A";
  findStation(state, tp.console);
  EXPECT_EQ(state.foundIndex, 3);
  EXPECT_EQ(tp.transcript(), "");
}

TEST(FindStation, CaseMattersAndAMissIsReportedWithTheBell) {
  ProgramState state = withStations({"A1"});
  testing::TestPlatform tp;
  state.keyAnswer = "a1";
  findStation(state, tp.console);
  EXPECT_EQ(state.foundIndex, -1);
  EXPECT_EQ(tp.transcript(), "\aI can't find a1\n");
}

TEST(FindStation, ABackQuoteStandsForThePrefix) {
  ProgramState state = withStations({"prefix"});
  testing::TestPlatform tp;
  state.keyAnswer = "`12";
  findStation(state, tp.console);
  EXPECT_EQ(state.foundIndex, -1);
  EXPECT_EQ(state.keyAnswer, "prefix12");
  EXPECT_EQ(tp.transcript(), "\aI can't find prefix12\n");
  state.keyAnswer = "`";
  findStation(state, tp.console);
  EXPECT_EQ(state.foundIndex, 0);
}

TEST(FindNamedStation, ANameAlreadyWholeIsLookedUpAsItStands) {
  ProgramState state = withStations({"`p1", "`pp1", "p"});
  state.stationPrefix = "`p";
  testing::TestPlatform tp;
  findNamedStation(state, tp.console, "`p1");
  EXPECT_EQ(state.foundIndex, 0);
  EXPECT_EQ(state.keyAnswer, "`p1");
  EXPECT_EQ(tp.transcript(), "");
  findNamedStation(state, tp.console, "`");
  EXPECT_EQ(state.foundIndex, -1);
  EXPECT_EQ(tp.transcript(), "\aI can't find `\n");
  findNamedStation(state, tp.console, "");
  EXPECT_EQ(state.foundIndex, -1);
  EXPECT_EQ(state.keyAnswer, "");
  EXPECT_EQ(tp.transcript(), "\aI can't find `\n");
  // Typed, the same name gets the prefix for its back-quote.
  state.keyAnswer = "`p1";
  findStation(state, tp.console);
  EXPECT_EQ(state.foundIndex, 1);
  EXPECT_EQ(state.keyAnswer, "`pp1");
}

TEST(FindStation, AnEmptyKeyIsNoStationAndSaysNothing) {
  ProgramState state = withStations({""});
  testing::TestPlatform tp;
  state.keyAnswer = "";
  findStation(state, tp.console);
  EXPECT_EQ(state.foundIndex, -1);
  EXPECT_EQ(tp.transcript(), "");
}

TEST(FindStation, RowsPastTheRowsInUseAreNeverFound) {
  ProgramState state = withStations({"A", "B"});
  state.stations.clear();
  testing::TestPlatform tp;
  state.keyAnswer = "A";
  findStation(state, tp.console);
  EXPECT_EQ(state.foundIndex, -1);
  // A row filled but not yet taken into use is not seen either.
  state.stations.update(0, [](StationRecord& r) { r.name = "NEW"; });
  state.keyAnswer = "NEW";
  findStation(state, tp.console);
  EXPECT_EQ(state.foundIndex, -1);
}

TEST(StationTable, TheIndexFollowsRenamesInsertsAndDeletes) {
  ProgramState state = withStations({"A", "B", "A", "C"});
  StationTable& t = state.stations;
  t.update(0, [](StationRecord& r) { r.name = "Q"; });
  EXPECT_EQ(t.find("A"), 2);
  EXPECT_EQ(t.find("Q"), 0);
  t.update(3, [](StationRecord& r) { r.name = "B"; });
  EXPECT_EQ(t.find("B"), 1);
  EXPECT_EQ(t.find("C"), -1);
  t.insert(0, named("B"));
  EXPECT_EQ(t.find("B"), 0);
  EXPECT_EQ(t.find("A"), 3);
  t.erase(0);
  t.erase(0);
  EXPECT_EQ(t.find("B"), 0);
  EXPECT_EQ(t.find("Q"), -1);
  EXPECT_EQ(t.count(), 3);
}

TEST(StationTable, HoldsCapacityPlusOneRowsAndRefusesMore) {
  ProgramState state = withStations({"A", "B"}, 1);
  EXPECT_TRUE(state.stations.full());
  testing::TestPlatform tp;
  EXPECT_TRUE(refuseWhenFull(state, tp.console));
  EXPECT_EQ(tp.transcript(), "\aThe station table is full: it holds 2 stations and no more.\n");
  ProgramState roomy = withStations({"A"}, 1);
  EXPECT_FALSE(refuseWhenFull(roomy, tp.console));
}

TEST(ReportFreeSpace, CompactsBelowTheMenuThresholdAndShowsTheGain) {
  ProgramState state = withStations({"A"});
  testing::TestPlatform tp;
  // Leftover rows past those in use hold long texts.
  for (int i = 1; i < 56; ++i) {
    state.stations.update(i, [](StationRecord& r) { r.remark = std::string(510, 'x'); });
  }
  long before = freeTextBytes(state);
  ASSERT_GT(before, 0);
  ASSERT_LT(before, 1000);
  reportFreeSpace(state, tp.console, FreeSpaceUse::kMenu);
  long after = freeTextBytes(state);
  EXPECT_GT(after, before + 28000);
  EXPECT_EQ(tp.transcript(), numberText(static_cast<float>(before)) +
                                 " bytes free. Garbage collection time. " +
                                 numberText(static_cast<float>(after)) + " bytes free\n");
}

TEST(ReportFreeSpace, TextsBeyondTheBudgetLeaveNothingFreeRatherThanLessThanNothing) {
  ProgramState state = withStations({"A"});
  state.stations.update(0, [](StationRecord& r) { r.remark = std::string(40000, 'x'); });
  EXPECT_EQ(freeTextBytes(state), 0);
}

TEST(ReportFreeSpace, SaysOnlyTheFigureWhenThereIsRoom) {
  ProgramState state = withStations({"A"});
  testing::TestPlatform tp;
  reportFreeSpace(state, tp.console, FreeSpaceUse::kMenu);
  reportFreeSpace(state, tp.console, FreeSpaceUse::kShotEntry);
  EXPECT_EQ(tp.transcript(), numberText(static_cast<float>(freeTextBytes(state))) +
                                 " bytes free.\n");  // trailing blanks are not kept
}

TEST(ReportFreeSpace, TheThresholdsAreThousandAndThreeHundred) {
  for (long target : {999L, 1000L, 299L, 300L}) {
    ProgramState state = withStations({"A"});
    state.textBudget = static_cast<size_t>(target) + state.stations.textBytes();
    testing::TestPlatform tp;
    reportFreeSpace(state, tp.console, FreeSpaceUse::kMenu);
    reportFreeSpace(state, tp.console, FreeSpaceUse::kShotEntry);
    std::string shown = tp.transcript();
    EXPECT_EQ(shown.find("Garbage collection time. ") != std::string::npos, target < 1000)
        << target;
    EXPECT_EQ(shown.find("Collecting garbage, ") != std::string::npos, target < 300) << target;
  }
}

}  // namespace
}  // namespace travero
