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

// Both names are the same here, so a lookup can't tell which field it used; the tests that later
// change r.name alone show that the index follows name.
StationRecord named(const std::string& name) {
  StationRecord r;
  r.name = name;
  r.fromName = name;
  return r;
}

// Records go in by append, so the place of a name in the list is its row number. The capacity is
// the highest row number: with 1, rows 0 and 1 exist and two names fill the table.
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
  // The rows become Q B A C, so A moves from row 0 to its next holder, row 2. Renaming row 3 gives
  // Q B A B, the insert gives B Q B A B, and the two erases leave B A B.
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
    // The 55 leftover rows hold 28050 bytes of remarks, which is where the expected gain of more
    // than 28000 comes from.
    state.stations.update(i, [](StationRecord& r) { r.remark = std::string(510, 'x'); });
  }
  long before = freeTextBytes(state);
  // The figure must start between 0 and the menu's threshold of 1000: at 0 it could be cut off and
  // hide part of the gain, and from 1000 on nothing would be compacted.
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
  // The shot entry call adds nothing to the transcript when there is room; the one line is the
  // menu's.
  EXPECT_EQ(tp.transcript(), numberText(static_cast<float>(freeTextBytes(state))) +
                                 " bytes free.\n");  // trailing blanks are not kept
}

TEST(ReportFreeSpace, TheThresholdsAreThousandAndThreeHundred) {
  for (long target : {999L, 1000L, 299L, 300L}) {
    ProgramState state = withStations({"A"});
    // Sets the budget so that exactly target bytes are free. The text belongs to a row in use, so
    // the menu's compaction must not lift 299 to 300 before the second call. At 299 both messages
    // appear, at 300 and 999 the menu's alone, at 1000 neither.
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
int searched(const StationTable& t, std::string_view name) {
  for (int i = 0; i < t.count(); ++i) {
    if (t.row(i).name == name) return i;
  }
  return -1;
}

size_t textsOf(const StationRow& r) {
  return r.name.size() + r.fromName.size() + r.originalInput.size() + r.remark.size();
}

size_t textsOf(const StationRecord& r) {
  return textsOf(rowOf(r));
}

// The texts of the rows in use, as the rows show them.
size_t shownTexts(const StationTable& t) {
  size_t total = 0;
  for (int i = 0; i < t.count(); ++i) total += textsOf(t.row(i));
  return total;
}

// The store holds `stored` bytes, the rows in use show what the table
// counts as live, and the index gives what a search gives.
void expectTrue(const StationTable& t, size_t stored, const std::vector<std::string>& names,
                const char* after) {
  SCOPED_TRACE(after);
  EXPECT_EQ(t.textBytes(), stored);
  EXPECT_EQ(t.liveTextBytes(), shownTexts(t));
  EXPECT_LE(t.liveTextBytes(), t.textBytes());
  for (const std::string& n : names) EXPECT_EQ(t.find(n), searched(t, n)) << n;
}

// Every change stores the texts it brings and releases nothing: a text an
// edit replaces and the rows that leave use stay in the figure as dead
// bytes until compaction, which leaves just the live texts; the index
// follows every change.
TEST(StationTable, ChangesStoreWhatTheyBringAndOnlyCompactionReleases) {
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
  size_t stored = 0;
  for (size_t i = 0; i < 12; ++i) {
    const StationRecord r = rec(names[i % names.size()], 10 * i);
    t.append(r);
    stored += textsOf(r);
  }
  expectTrue(t, stored, names, "append");
  t.insert(3, rec("C", 70));
  stored += textsOf(rec("C", 70));
  expectTrue(t, stored, names, "insert");
  const StationRecord copy = recordOf(t.row(5));
  t.insert(0, copy);
  stored += textsOf(copy);
  expectTrue(t, stored, names, "insert a copy");
  const size_t live = t.liveTextBytes();
  const size_t gone = textsOf(t.row(2)) + textsOf(t.row(t.count() - 1));
  t.erase(2);
  t.erase(t.count() - 1);
  expectTrue(t, stored, names, "erase");
  EXPECT_EQ(t.liveTextBytes(), live - gone);
  const size_t remark = t.row(4).remark.size() + 100;
  t.update(4, [](StationRecord& r) { r.remark += std::string(100, '+'); });
  stored += remark;
  t.update(6, [](StationRecord& r) { r.name = "Z"; });
  stored += 1;
  ASSERT_NE(t.row(1).name, "B");
  t.update(1, [](StationRecord& r) {
    r.name = "B";
    r.north = 7;  // a number alone stores nothing
  });
  stored += 1;
  t.update(1, [](StationRecord& r) { r.east = 8; });
  expectTrue(t, stored, {"A", "B", "a name longer than fifteen", "C", "", "Z"}, "update");
  EXPECT_EQ(t.row(4).remark.substr(t.row(4).remark.size() - 3), "+++");
  // A whole record keeps the bytes of the texts it shares with the row.
  StationRecord same = recordOf(t.row(7));
  same.remark = "new";
  t.setRow(7, same);
  stored += 3;
  t.update(30, [](StationRecord& r) { r.remark = std::string(90, 'x'); });  // not in use
  stored += 90;
  expectTrue(t, stored, names, "rows in and out of use");
  t.setDeltas(2, 1, 2);
  t.setCoordinates(2, 3, 4);
  EXPECT_EQ(t.row(2).east, 4);
  expectTrue(t, stored, names, "numbers");
  t.clear();
  expectTrue(t, stored, names, "clear");
  t.append(rec("T1", 200));
  stored += textsOf(rec("T1", 200));
  testing::TestPlatform thrower("N");
  throwOut(state, thrower.platform);  // T, without saving
  EXPECT_EQ(t.count(), 0);
  expectTrue(t, stored, names, "T");
  // R into the leftovers of T.
  const std::vector<StationRecord> read = {rec("R1", 50), rec("R2", 0), rec("A", 20)};
  std::string file = surveyFileText(testing::surveyOf(read));
  testing::TestPlatform tp;
  ASSERT_TRUE(loadSurvey(file, state, tp.console).ok());
  for (const StationRecord& r : read) stored += textsOf(r);
  expectTrue(t, stored, {"R1", "R2", "A", "B"}, "read");
  t.compact();
  stored = textsOf(read[0]) + textsOf(read[1]) + textsOf(read[2]);
  expectTrue(t, stored, {"R1", "R2", "A"}, "compact");
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(t.row(static_cast<int>(i)).fromName, read[i].fromName);
    EXPECT_EQ(t.row(static_cast<int>(i)).remark, read[i].remark);
  }
  EXPECT_EQ(t.row(30).remark, "");  // a leftover's texts are released too
  {
    StationTable::Batch dropped(t);
    dropped.add(rowOf(rec("R9", 500)));
  }
  expectTrue(t, stored, {"R1", "R9"}, "a batch never committed");
  EXPECT_EQ(t.row(3).name, "");
  t.commitNext();
  expectTrue(t, stored, {"R1", ""}, "commit next");
  // A copy holds the same store, dead bytes and all.
  t.erase(0);
  StationTable copied = t;
  EXPECT_EQ(copied.textBytes(), stored);
  EXPECT_EQ(copied.find("R2"), 0);
  EXPECT_EQ(copied.row(1).remark, read[2].remark);
}

// The menu's figure over the edits of a session: a replaced remark lowers
// it as a new one would, a deletion gives nothing back, and compaction
// gives back exactly the dead bytes.
TEST(ReportFreeSpace, EditsAndDeletionsUseRoomThatCompactionGivesBack) {
  ProgramState state = withStations({"A", "B"});
  const long start = freeTextBytes(state);
  for (int edit = 0; edit < 10; ++edit) {
    state.stations.update(1, [&](StationRecord& r) { r.remark = std::string(100, 'a' + edit); });
  }
  EXPECT_EQ(freeTextBytes(state), start - 1000);
  state.stations.erase(1);
  EXPECT_EQ(freeTextBytes(state), start - 1000);
  state.stations.compact();
  EXPECT_EQ(freeTextBytes(state), start + 2);  // "B" and its FROM went with the row
}

// Many names in a small table, renamed, inserted, deleted and compacted at
// random: the open-addressing index must give what a search gives, and
// every row the texts it was given, as the store grows and moves.
TEST(StationTable, RowsAndIndexStayTrueUnderRandomChanges) {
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
    r.remark = std::string(next(40), static_cast<char>('a' + next(26)));
    return r;
  };
  std::vector<StationRecord> model;  // the rows in use as they were given
  for (int step = 0; step < 4000; ++step) {
    const unsigned what = next(7);
    const auto at = [&] { return static_cast<int>(next(static_cast<unsigned>(t.count()))); };
    if (what == 0 && !t.full()) {
      model.push_back(named(names[next(60)]));
      t.append(model.back());
    } else if (what == 1 && !t.full() && t.count() > 0) {
      const int i = at();
      model.insert(model.begin() + i, named(names[next(60)]));
      t.insert(i, model[static_cast<size_t>(i)]);
    } else if (what == 2 && t.count() > 0) {
      const int i = at();
      model.erase(model.begin() + i);
      t.erase(i);
    } else if (what == 3 && step % 50 == 0) {
      t.compact();
      ASSERT_EQ(t.textBytes(), t.liveTextBytes()) << "step " << step;
    } else if (what >= 4 && t.count() > 0) {
      const int i = at();
      const std::string& n = names[next(60)];
      model[static_cast<size_t>(i)].name = n;
      t.update(i, [&](StationRecord& r) { r.name = n; });
    }
    ASSERT_EQ(t.count(), static_cast<int>(model.size()));
    for (int i = 0; i < t.count(); ++i) {
      ASSERT_EQ(t.row(i).name, model[static_cast<size_t>(i)].name) << "step " << step;
      ASSERT_EQ(t.row(i).remark, model[static_cast<size_t>(i)].remark) << "step " << step;
    }
    for (const std::string& n : names)
      ASSERT_EQ(t.find(n), searched(t, n)) << n << " step " << step;
  }
}

// Rows whose texts lie elsewhere and are written over once added (as R
// adds them from its buffer) count as records added whole: the same texts
// and the same figure, over rows written before and rows never written; a
// batch never committed leaves the store as it was.
TEST(StationTable, ABatchCopiesTheTextsOfTheRowsItIsGiven) {
  auto fill = [](StationRecord& r, int i) {
    r.name = "n" + std::to_string(i);
    r.originalInput = std::string(static_cast<size_t>(10 + 3 * i), 'o');
    r.remark = i % 2 != 0 ? "a remark longer than fifteen" : "";
    r.north = static_cast<float>(i);
  };
  ProgramState added = testing::freshState(40);
  ProgramState viewed = testing::freshState(40);
  for (ProgramState* s : {&added, &viewed}) {
    for (int i = 0; i < 5; ++i) {
      StationRecord old;
      fill(old, 40 + i);
      old.east = 5;
      old.remark = "a remark longer than fifteen";
      s->stations.append(old);
    }
    s->stations.clear();  // rows 0 to 4 keep their texts as leftovers
  }
  {
    StationTable::Batch whole(added.stations);
    StationTable::Batch fromBuffer(viewed.stations);
    StationRecord buffer;  // what the rows' texts are views of
    for (int i = 0; i < 12; ++i) {
      StationRecord r;
      fill(r, i);
      whole.add(rowOf(r));
      fill(buffer, i);
      fromBuffer.add(rowOf(buffer));
      fill(buffer, 99);
    }
    whole.commit();
    fromBuffer.commit();
  }
  const StationTable& t = viewed.stations;
  ASSERT_EQ(t.count(), 12);
  EXPECT_EQ(t.textBytes(), added.stations.textBytes());
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(t.row(i).originalInput, added.stations.row(i).originalInput);
    EXPECT_EQ(t.row(i).remark, added.stations.row(i).remark);  // no leftover shows through
    EXPECT_EQ(t.row(i).north, static_cast<float>(i));
    EXPECT_EQ(t.row(i).east, 0);
    EXPECT_EQ(t.find("n" + std::to_string(i)), i);
  }
  EXPECT_EQ(t.find("n99"), -1);
  EXPECT_EQ(t.row(12).originalInput, "");
  const size_t before = t.textBytes();
  {
    StationTable::Batch uncommitted(viewed.stations);
    StationRecord r;
    fill(r, 7);
    uncommitted.add(rowOf(r));
    fill(r, 8);
    uncommitted.add(rowOf(r));
  }
  EXPECT_EQ(t.count(), 12);
  EXPECT_EQ(t.textBytes(), before);
  EXPECT_EQ(t.row(12).originalInput, "");
  EXPECT_EQ(t.row(13).originalInput, "");
  EXPECT_EQ(t.row(11).originalInput, added.stations.row(11).originalInput);
}

TEST(StationTable, ALargeTableBuildsARowOnlyWhenItIsWritten) {
  StationTable t(kMaxCapacity);
  EXPECT_EQ(t.textBytes(), 0u);
  EXPECT_EQ(t.row(kMaxCapacity).name, "");
  t.update(kMaxCapacity, [](StationRecord& r) { r.remark = std::string(100, 'x'); });
  EXPECT_EQ(t.row(kMaxCapacity).remark.size(), 100u);
  EXPECT_EQ(t.row(kMaxCapacity - 1).remark, "");
  EXPECT_EQ(t.textBytes(), 100u);
}

}  // namespace
}  // namespace travero
