// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/station_table.h"

#include <gtest/gtest.h>

#include "app/throw_out.h"
#include "core/free_space.h"
#include "core/number_text.h"
#include "core/station_lookup.h"
#include "datafile/read_survey_file.h"
#include "datafile/state_file.h"
#include "support/survey_fixture.h"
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
  const FoundStation found = findStation(state, tp.console, "A", NameForm::kTyped);
  EXPECT_EQ(found.row, 3);
  EXPECT_EQ(found.name, "A");
  EXPECT_EQ(tp.transcript(), "");
}

TEST(FindStation, CaseMattersAndAMissIsReportedWithTheBell) {
  ProgramState state = withStations({"A1"});
  testing::TestPlatform tp;
  const FoundStation found = findStation(state, tp.console, "a1", NameForm::kTyped);
  EXPECT_EQ(found.row, std::nullopt);
  EXPECT_EQ(found.name, "a1");
  EXPECT_EQ(tp.transcript(), "\aI can't find a1\n");
}

TEST(FindStation, ABackQuoteStandsForThePrefix) {
  ProgramState state = withStations({"prefix"});
  testing::TestPlatform tp;
  const FoundStation missed = findStation(state, tp.console, "`12", NameForm::kTyped);
  EXPECT_EQ(missed.row, std::nullopt);
  EXPECT_EQ(missed.name, "prefix12");
  EXPECT_EQ(tp.transcript(), "\aI can't find prefix12\n");
  EXPECT_EQ(findStation(state, tp.console, "`", NameForm::kTyped).row, 0);
}

TEST(FindStation, ABackQuoteUnderAnEmptyPrefixIsTheEmptyNameLookedUp) {
  ProgramState state = withStations({"A", ""});
  state.stationPrefix = "";
  testing::TestPlatform tp;
  EXPECT_EQ(findStation(state, tp.console, "`", NameForm::kTyped).row, 1);
  state.stations.erase(1);
  const FoundStation missed = findStation(state, tp.console, "`", NameForm::kTyped);
  EXPECT_EQ(missed.row, std::nullopt);
  EXPECT_EQ(tp.transcript(), "\aI can't find\n");
}

TEST(FindStation, ANameAlreadyWholeIsLookedUpAsItStands) {
  ProgramState state = withStations({"`p1", "`pp1", "p"});
  state.stationPrefix = "`p";
  testing::TestPlatform tp;
  const FoundStation whole = findStation(state, tp.console, "`p1", NameForm::kWhole);
  EXPECT_EQ(whole.row, 0);
  EXPECT_EQ(whole.name, "`p1");
  EXPECT_EQ(tp.transcript(), "");
  EXPECT_EQ(findStation(state, tp.console, "`", NameForm::kWhole).row, std::nullopt);
  EXPECT_EQ(tp.transcript(), "\aI can't find `\n");
  const FoundStation empty = findStation(state, tp.console, "", NameForm::kWhole);
  EXPECT_EQ(empty.row, std::nullopt);
  EXPECT_EQ(empty.name, "");
  EXPECT_EQ(tp.transcript(), "\aI can't find `\n");
  // Typed, the same name gets the prefix for its back-quote.
  const FoundStation typed = findStation(state, tp.console, "`p1", NameForm::kTyped);
  EXPECT_EQ(typed.row, 1);
  EXPECT_EQ(typed.name, "`pp1");
}

TEST(FindStation, AnEmptyKeyIsNoStationAndSaysNothing) {
  ProgramState state = withStations({""});
  testing::TestPlatform tp;
  EXPECT_EQ(findStation(state, tp.console, "", NameForm::kTyped).row, std::nullopt);
  EXPECT_EQ(tp.transcript(), "");
}

TEST(FindStation, RowsPastTheRowsInUseAreNeverFound) {
  ProgramState state = withStations({"A", "B"});
  state.stations.clear();
  testing::TestPlatform tp;
  EXPECT_EQ(findStation(state, tp.console, "A", NameForm::kTyped).row, std::nullopt);
  // A row filled but not yet taken into use is not seen either.
  state.stations.update(0, [](StationRecord& r) { r.name = "NEW"; });
  EXPECT_EQ(findStation(state, tp.console, "NEW", NameForm::kTyped).row, std::nullopt);
}

TEST(PromptStation, TheTypedNameIsLookedUpWithThePrefixPutIn) {
  ProgramState state = withStations({"A", "prefix7"});
  testing::TestPlatform tp("`7\nB\n");
  const FoundStation found = promptStation(state, tp.console, "Station");
  EXPECT_EQ(found.row, 1);
  EXPECT_EQ(found.name, "prefix7");
  EXPECT_EQ(promptStation(state, tp.console, "Again").row, std::nullopt);
  EXPECT_EQ(tp.transcript(), "Station? `7\nAgain? B\n\aI can't find B\n");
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

// The lowest row in use named `name`, by the search the index saves.
int searched(const StationTable& t, const std::string& name) {
  for (int i = 0; i < t.count(); ++i) {
    if (t.row(i).name == name) return i;
  }
  return -1;
}

void expectTrue(const StationTable& t, const std::vector<std::string>& names, const char* after) {
  SCOPED_TRACE(after);
  EXPECT_EQ(t.textBytes(), t.recountTextBytes());
  for (const std::string& n : names) EXPECT_EQ(t.find(n), searched(t, n)) << n;
}

// The running text figure is what a count over every row gives, and the
// index what a search gives, after every kind of change. Texts past the
// built-in capacity of a string, moved about by inserts and deletes, are
// where a running figure goes wrong.
TEST(StationTable, TheTextFigureAndTheIndexStayTrueThroughEveryChange) {
  ProgramState state = testing::freshState(40);
  StationTable& t = state.stations;
  const std::vector<std::string> names = {"A", "B", "a name longer than fifteen", "C", ""};
  auto rec = [](const std::string& name, size_t remark) {
    StationRecord r;
    r.name = name;
    r.fromName = name + " from, also longish";
    r.remark = std::string(remark, 'r');
    return r;
  };
  for (size_t i = 0; i < 12; ++i) t.append(rec(names[i % names.size()], 10 * i));
  expectTrue(t, names, "append");
  t.insert(3, rec("C", 70));
  expectTrue(t, names, "insert");
  t.insert(0, t.row(5));
  expectTrue(t, names, "insert a copy");
  t.erase(2);
  t.erase(t.count() - 1);
  expectTrue(t, names, "erase");
  t.update(4, [](StationRecord& r) { r.remark += std::string(100, '+'); });
  t.update(1, [](StationRecord& r) { r.name = "a name longer than fifteen"; });
  t.update(6, [](StationRecord& r) { r.name = "Z"; });
  expectTrue(t, {"A", "B", "a name longer than fifteen", "C", "", "Z"}, "update");
  t.setRow(7, rec("B", 300));
  t.update(30, [](StationRecord& r) { r.remark = std::string(90, 'x'); });  // not in use
  expectTrue(t, names, "rows in and out of use");
  t.setDeltas(2, 1, 2);
  t.setCoordinates(2, 3, 4);
  EXPECT_EQ(t.row(2).east, 4);
  state.stations.clear();
  expectTrue(t, names, "clear");
  t.append(rec("T1", 200));
  testing::TestPlatform thrower("N");
  throwOut(state, thrower.platform);  // T, without saving
  EXPECT_EQ(t.count(), 0);
  expectTrue(t, names, "T");
  // R into the leftovers of T.
  std::string file = surveyFileText(testing::surveyOf({rec("R1", 50), rec("R2", 0), rec("A", 20)}));
  testing::TestPlatform tp;
  ASSERT_TRUE(loadSurvey(file, state, tp.console).ok());
  expectTrue(t, {"R1", "R2", "A", "B"}, "read");
  t.compact();
  expectTrue(t, {"R1", "R2", "A"}, "compact");
  {
    StationTable::Batch dropped(t);
    dropped.add(rec("R9", 500));
  }
  expectTrue(t, {"R1", "R9"}, "a batch never committed");
  t.commitNext();
  expectTrue(t, {"R1", ""}, "commit next");
  // A copy counts its own texts, which hold only their length.
  StationTable copy = t;
  EXPECT_EQ(copy.textBytes(), copy.recountTextBytes());
  EXPECT_EQ(copy.find("R2"), 1);
}

// Many names in a small table, renamed, inserted and deleted at random:
// the open-addressing index must give what a search gives every time.
TEST(StationTable, TheIndexAgreesWithASearchUnderRandomChanges) {
  ProgramState state = testing::freshState(300);
  StationTable& t = state.stations;
  unsigned seed = 12345;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::vector<std::string> names;
  names.reserve(60);
  for (int i = 0; i < 60; ++i) names.push_back(testing::numbered("n", i * 7919 % 1000));
  auto named = [&](const std::string& n) {
    StationRecord r;
    r.name = n;
    r.remark = std::string(next(40), 'x');
    return r;
  };
  for (int step = 0; step < 4000; ++step) {
    unsigned what = next(6);
    if (what == 0 && !t.full()) {
      t.append(named(names[next(60)]));
    } else if (what == 1 && !t.full() && t.count() > 0) {
      t.insert(static_cast<int>(next(static_cast<unsigned>(t.count()))), named(names[next(60)]));
    } else if (what == 2 && t.count() > 0) {
      t.erase(static_cast<int>(next(static_cast<unsigned>(t.count()))));
    } else if (what >= 3 && t.count() > 0) {
      const std::string& n = names[next(60)];
      t.update(static_cast<int>(next(static_cast<unsigned>(t.count()))),
               [&](StationRecord& r) { r.name = n; });
    }
    ASSERT_EQ(t.textBytes(), t.recountTextBytes()) << "step " << step;
    for (const std::string& n : names)
      ASSERT_EQ(t.find(n), searched(t, n)) << n << " step " << step;
  }
}

// Records filled where they lie (as R reads them) count as records added
// whole: the same texts and the same figure, over rows written before and
// rows never written; a record dropped, or left started in a batch never
// committed, leaves no trace.
TEST(StationTable, ABatchFilledInPlaceCountsAsRecordsAddedWhole) {
  auto fill = [](StationRecord& r, int i) {
    r.name = "n" + std::to_string(i);
    r.originalInput = std::string(static_cast<size_t>(10 + 3 * i), 'o');
    r.remark = i % 2 != 0 ? "a remark longer than fifteen" : "";
    r.north = static_cast<float>(i);
  };
  ProgramState added = testing::freshState(40);
  ProgramState inPlace = testing::freshState(40);
  for (ProgramState* s : {&added, &inPlace}) {
    for (int i = 0; i < 5; ++i) {
      StationRecord old;
      fill(old, 40 + i);
      s->stations.append(old);
    }
    s->stations.clear();  // rows 0 to 4 keep their texts as leftovers
  }
  {
    StationTable::Batch whole(added.stations);
    StationTable::Batch filled(inPlace.stations);
    for (int i = 0; i < 12; ++i) {
      StationRecord r;
      fill(r, i);
      whole.add(std::move(r));
      fill(filled.start(), i);
      filled.finish();
    }
    fill(filled.start(), 99);
    filled.drop();
    whole.commit();
    filled.commit();
  }
  const StationTable& t = inPlace.stations;
  ASSERT_EQ(t.count(), 12);
  EXPECT_EQ(t.textBytes(), added.stations.textBytes());
  EXPECT_EQ(t.textBytes(), t.recountTextBytes());
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(t.row(i).originalInput, added.stations.row(i).originalInput);
    EXPECT_EQ(t.row(i).north, static_cast<float>(i));
    EXPECT_EQ(t.find("n" + std::to_string(i)), i);
  }
  EXPECT_EQ(t.find("n99"), -1);
  EXPECT_EQ(t.row(12).originalInput, "");
  {
    StationTable::Batch uncommitted(inPlace.stations);
    fill(uncommitted.start(), 7);
    uncommitted.finish();
    fill(uncommitted.start(), 8);
  }
  EXPECT_EQ(t.count(), 12);
  EXPECT_EQ(t.textBytes(), t.recountTextBytes());
  EXPECT_EQ(t.row(12).originalInput, "");
  EXPECT_EQ(t.row(13).originalInput, "");
}

TEST(StationTable, ALargeTableBuildsARowOnlyWhenItIsWritten) {
  StationTable t(kMaxCapacity);
  EXPECT_EQ(t.textBytes(), 0u);
  EXPECT_EQ(t.row(kMaxCapacity).name, "");
  t.update(kMaxCapacity, [](StationRecord& r) { r.remark = std::string(100, 'x'); });
  EXPECT_EQ(t.row(kMaxCapacity).remark.size(), 100u);
  EXPECT_EQ(t.row(kMaxCapacity - 1).remark, "");
  EXPECT_EQ(t.textBytes(), t.recountTextBytes());
}

}  // namespace
}  // namespace travero
