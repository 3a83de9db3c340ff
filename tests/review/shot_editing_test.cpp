// SPDX-License-Identifier: GPL-2.0-or-later
#include "review/shot_editing.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/line_editor.h"
#include "review/recalculation.h"
#include "support/survey_fixture.h"
#include "support/test_platform.h"

namespace travero {
namespace {

using testing::shot;

// A (assigned at 1000/500), B east of A, C north of B, prefixD south of C;
// reduced, so every row has its coordinates.
ProgramState traverse(int capacity = 100, float clinoMode = 1) {
  // Recalculation gives A 1000/500, B 1000/600, C 1050/600 and prefixD 1040/600, north before
  // east. The capacity is the highest row index, not a count of rows: traverse(3) still holds all
  // four and is then full.
  ProgramState state = testing::freshState(capacity);
  state.settings.clinoMode = clinoMode;
  StationRecord a = shot("A", "A", 0, 0, " c0 t0", "nail");
  a.north = 1000;
  a.east = 500;
  state.stations.append(a);
  state.stations.append(shot("B", "A", 90, 100, " c90 t100 i0", "stake"));
  state.stations.append(shot("C", "B", 0, 50, " c0 t50 i0", ""));
  state.stations.append(shot("prefixD", "C", 180, 10, " c180 t10 i0", "cairn"));
  testing::TestPlatform quiet;
  recalculate(state, quiet.console, 0, state.stationCount() - 1);
  return state;
}

// Floats are compared exactly, which suits rows that must stay untouched or be reduced again from
// the same readings; newly computed coordinates are checked with a tolerance instead.
void expectSameRow(const StationRow& got, const StationRow& want, const char* what) {
  EXPECT_EQ(got.name, want.name) << what;
  EXPECT_EQ(got.fromName, want.fromName) << what;
  EXPECT_EQ(got.compass, want.compass) << what;
  EXPECT_EQ(got.tape, want.tape) << what;
  EXPECT_EQ(got.clino, want.clino) << what;
  EXPECT_EQ(got.originalInput, want.originalInput) << what;
  EXPECT_EQ(got.deltaNorth, want.deltaNorth) << what;
  EXPECT_EQ(got.deltaEast, want.deltaEast) << what;
  EXPECT_EQ(got.north, want.north) << what;
  EXPECT_EQ(got.east, want.east) << what;
  EXPECT_EQ(got.remark, want.remark) << what;
}

// Lines that must stand in the transcript, in this order.
void expectInOrder(const std::string& transcript, const std::vector<std::string>& lines,
                   const char* what) {
  size_t at = 0;
  for (const std::string& line : lines) {
    // The newline is part of the search, so a listed "New TAPE->" matches only where nothing was
    // typed after it, not "New TAPE->75". Other lines may stand between two listed ones.
    size_t found = transcript.find(line + "\n", at);
    // A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(found, std::string::npos) << what << ": no line \"" << line << "\" after\n"
                                        << transcript.substr(at);
    at = found + line.size() + 1;
  }
}

// The y and n keys are taken without Enter. The first newline ends B, the other five leave FROM,
// compass, tape, inclination and remark alone. Comparing the whole transcript also fixes the
// spacing, such as the two blanks in "Old COMP=  90".
TEST(EditingDialogue, TheExactDialogueOfOneRowWalkedWithEnter) {
  ProgramState state = traverse();
  testing::TestPlatform tp("yB\n\n\n\n\n\nn");
  editingDialogue(state, tp.console);
  EXPECT_EQ(tp.transcript(),
            "Wanna change sump'un? Y\n"
            "Delete station with OLD FROM=DELETE\n"
            "Insert before station with OLD FROM=INSERT.\n"
            "<RETURN> leaves old value.\n"
            "TO->B\n"
            "OLD FROM= A\n"
            "New FROM->\n"
            "Old COMP=  90\n"
            "NEW COMP->\n"
            "Old TAPE =  100\n"
            "New TAPE->\n"
            "Old INCL = 0\n"
            "New INCL->?\n"
            "Old remark= stake\n"
            "New remark->\n"
            "Wanna change sump'un? N\n");
}

// One run of the dialogue over traverse(): the keys typed, what they do to row B and the lines
// that must show it.
struct EditCase {
  const char* what;
  // At 0 the inclination is not asked, so walking through the row takes one Enter fewer than at 1.
  float clinoMode;
  std::string keys;
  // The changes expected in row B (index 1); the rest of the table stays.
  void (*change)(StationRecord&);
  std::vector<std::string> shown;
};

void unchanged(StationRecord&) {}

// A lone "-" steps back, and the keys must then answer the repeated questions too: after "-" at
// the tape come compass, tape, inclination and remark. From the remark the step leads to the tape,
// not to the inclination. A TO or FROM that is not found drops back to the first question.
const EditCase kEditCases[] = {
    {"Enter everywhere keeps the row", 1, "yB\n\n\n\n\n\nn", unchanged, {}},
    {"Enter everywhere without a clinometer",
     0,
     "yB\n\n\n\n\nn",
     unchanged,
     {"New TAPE->", "Old remark= stake"}},
    {"N at the first question leaves at once", 1, "n", unchanged, {"Wanna change sump'un? N"}},
    {"empty TO goes back to the first question",
     1,
     "y\nn",
     unchanged,
     {"TO->", "Wanna change sump'un? N"}},
    {"- at TO goes back to the first question",
     1,
     "y-\nn",
     unchanged,
     {"TO->-", "Wanna change sump'un? N"}},
    {"TO not found goes back to the first question",
     1,
     "yZ\nn",
     unchanged,
     {"TO->Z", "\aI can't find Z", "Wanna change sump'un? N"}},
    {"a new FROM by name", 1, "yB\nC\n\n\n\n\nn", [](StationRecord& r) { r.fromName = "C"; }, {}},
    {"a new FROM with the prefix substituted",
     1,
     "yB\n`D\n\n\n\n\nn",
     [](StationRecord& r) { r.fromName = "prefixD"; },
     {}},
    {"a FROM not found skips the rest of the row",
     1,
     "yB\nZ\nn",
     unchanged,
     {"New FROM->Z", "\aI can't find Z", "Wanna change sump'un? N"}},
    {"Insert in mixed case is a station name",
     1,
     "yB\nInsert\nn",
     unchanged,
     {"\aI can't find Insert", "Wanna change sump'un? N"}},
    {"- at FROM goes back to TO",
     1,
     "yB\n-\n\nn",
     unchanged,
     {"New FROM->-", "TO->", "Wanna change sump'un? N"}},
    {"a new compass is recorded as cc",
     1,
     "yB\n\n45/30\n\n\n\nn",
     [](StationRecord& r) {
       // 45/30 is read as degrees and minutes, 45 + 30/60 = 45.5, which a float holds exactly, so
       // the exact comparison works.
       r.compass = 45.5f;
       // The reading is kept as typed behind the earlier ones, giving " c90 t100 i0 cc45/30"; the
       // doubled letter sets a retyped reading apart from a first one.
       r.originalInput += " cc45/30";
     },
     {"NEW COMP->45/30", "Old TAPE =  100"}},
    {"a rejected compass is recorded too and asked again",
     1,
     "yB\n\n400\n45\n\n\n\nn",
     [](StationRecord& r) {
       // The refused 400 leaves the compass at 90 but still enters the record, ahead of the
       // accepted 45. A refused tape or inclination leaves no such trace.
       r.compass = 45;
       r.originalInput += " cc400 cc45";
     },
     {"NEW COMP->400", "\aTry again!", "Old COMP=  90", "NEW COMP->45"}},
    {"- at the compass shows the new FROM",
     1,
     "yB\nC\n-\n\n\n\n\n\nn",
     [](StationRecord& r) { r.fromName = "C"; },
     {"OLD FROM= A", "NEW COMP->-", "OLD FROM= C"}},
    {"a new tape is recorded as tt",
     1,
     "yB\n\n\n75\n\n\nn",
     [](StationRecord& r) {
       r.tape = 75;
       r.originalInput += " tt75";
     },
     {"New TAPE->75", "Old INCL = 0"}},
    {"a negative tape is not recorded and asked again",
     1,
     "yB\n\n\n-5\n\n\n\nn",
     unchanged,
     {"New TAPE->-5", "\aTry again!", "Old TAPE =  100", "New TAPE->"}},
    {"- at the tape goes back to the compass",
     1,
     "yB\n\n\n-\n\n\n\n\nn",
     unchanged,
     {"New TAPE->-", "Old COMP=  90", "Old TAPE =  100", "Old INCL = 0"}},
    {"a new inclination is recorded as ii",
     1,
     "yB\n\n\n\n-5\n\nn",
     [](StationRecord& r) {
       // A minus sign followed by digits is a value; only "-" by itself steps back.
       r.clino = -5;
       r.originalInput += " ii-5";
     },
     {"New INCL->? -5", "Old remark= stake"}},
    {"an inclination out of range is not recorded, without a beep",
     1,
     "yB\n\n\n\n95\n\n\nn",
     unchanged,
     {"New INCL->? 95", "Incl out of range.", "Old INCL = 0", "New INCL->?"}},
    {"- at the inclination goes back to the tape",
     1,
     "yB\n\n\n\n-\n\n\n\nn",
     unchanged,
     {"New INCL->? -", "Old TAPE =  100", "Old INCL = 0"}},
    {"a remark is taken whole, commas included",
     1,
     "yB\n\n\n\n\nsoft, wet ground\nn",
     [](StationRecord& r) { r.remark = "soft, wet ground"; },
     {"New remark->soft, wet ground"}},
    {"- at the remark goes back to the tape",
     1,
     "yB\n\n\n\n\n-\n\n\n\nn",
     unchanged,
     {"New remark->-", "Old TAPE =  100", "Old INCL = 0", "Old remark= stake"}},
    {"- at the remark goes back to the tape without a clinometer",
     0,
     "yB\n\n\n\n-\n\n\nn",
     unchanged,
     {"New remark->-", "Old TAPE =  100", "Old remark= stake"}},
    {"two rows in one dialogue",
     1,
     "yB\n\n\n\n\nfirst\nyC\n\n\n\n\nsecond\nn",
     [](StationRecord& r) { r.remark = "first"; },
     {"Old remark=", "New remark->second"}},
};

TEST(EditingDialogue, EveryStateAndItsTransitions) {
  for (const EditCase& c : kEditCases) {
    ProgramState state = traverse(100, c.clinoMode);
    const ProgramState before = state;
    testing::TestPlatform tp(c.keys);
    editingDialogue(state, tp.console);
    // Leftover keys mean that the dialogue asked fewer questions than the case expects, even if
    // the row came out right.
    EXPECT_TRUE(tp.keyboard.exhausted()) << c.what << ": keys left over";
    ASSERT_EQ(state.stationCount(), before.stationCount()) << c.what;
    // The expected row starts as the old one, coordinates included, and takes only the case's
    // change. A new compass of 45.5 must therefore leave B at 1000/600.
    StationRecord want = recordOf(before.stations.row(1));
    c.change(want);
    expectSameRow(state.stations.row(1), rowOf(want), c.what);
    // Row 2 is left out because the two-row case rewrites C's remark; the next test looks at that
    // row.
    for (int i : {0, 3}) expectSameRow(state.stations.row(i), before.stations.row(i), c.what);
    expectInOrder(tp.transcript(), c.shown, c.what);
  }
}

TEST(EditingDialogue, OneDialogueEditsOneRowAfterAnother) {
  ProgramState state = traverse();
  testing::TestPlatform tp("yB\n\n\n\n\nfirst\nyC\n\n\n\n\nsecond\nn");
  editingDialogue(state, tp.console);
  EXPECT_EQ(state.stations.row(1).remark, "first");
  EXPECT_EQ(state.stations.row(2).name, "C");
  EXPECT_EQ(state.stations.row(2).remark, "second");
}

TEST(EditingDialogue, ChangesReduceNothing) {
  ProgramState state = traverse();
  const ProgramState before = state;
  // B gets FROM C, compass 180 and tape 999, which would move it and the rows that hang on it if
  // the dialogue reduced anything.
  testing::TestPlatform tp("yB\nC\n180\n999\n\n\nn");
  editingDialogue(state, tp.console);
  for (int i = 0; i < state.stationCount(); ++i) {
    EXPECT_EQ(state.stations.row(i).north, before.stations.row(i).north) << i;
    EXPECT_EQ(state.stations.row(i).east, before.stations.row(i).east) << i;
    EXPECT_EQ(state.stations.row(i).deltaEast, before.stations.row(i).deltaEast) << i;
  }
  // Shows that the edits were really taken; unchanged coordinates alone would also pass if the
  // keys did nothing.
  EXPECT_EQ(state.stations.row(1).tape, 999);
}

// Retyped again and again, a reading is recorded only while the record has
// room, so that W never writes a record R cannot read back; a record that
// came from a file longer than that already takes nothing more.
TEST(EditingDialogue, TheRecordOfEditsStopsGrowingAtItsBound) {
  const std::string rejected(kLongestLine, '9');
  std::string keys = "yB\n\n";
  for (int i = 0; i < 10; ++i) keys += rejected + "\n";
  keys += "45\n60\n\n\nn";  // compass, tape, no new inclination or remark
  // The record as it was, three of the long replies, and the short ones.
  std::string recorded = " c90 t100 i0";
  // Ten are typed but only three fit. A reading without room is dropped whole, and the short ones
  // typed later still go in, so one that does not fit does not close the record.
  for (int i = 0; i < 3; ++i) recorded += " cc" + rejected;
  recorded += " cc45 tt60";
  struct Case {
    std::string before;
    std::string after;
  };
  const std::string fromAFile(1000000, 'x');
  for (const Case& c : {Case{" c90 t100 i0", recorded}, Case{fromAFile, fromAFile}}) {
    ProgramState state = traverse();
    state.stations.update(1, [&](StationRecord& r) { r.originalInput = c.before; });
    testing::TestPlatform tp(keys);
    editingDialogue(state, tp.console);
    EXPECT_EQ(state.stations.row(1).compass, 45);
    EXPECT_EQ(state.stations.row(1).tape, 60);
    // A plain truth check keeps a failure from printing up to a million characters; the starting
    // length tells which case failed.
    EXPECT_TRUE(state.stations.row(1).originalInput == c.after) << c.before.size();
  }
}

// Shot with the prefix `p: 0 at 1000/500, `p1 east of it, X and `p2 north of
// `p1; reduced.
ProgramState backQuotePrefixed() {
  ProgramState state = testing::freshState();
  // The prefix itself begins with the back quote that calls for substitution, so a name
  // substituted twice would show: `2 becomes `p2, and then `pp2.
  state.stationPrefix = "`p";
  StationRecord zero = shot("0", "0", 0, 0, " c0 t0", "");
  zero.north = 1000;
  zero.east = 500;
  state.stations.append(zero);
  state.stations.append(shot("`p1", "0", 90, 10));
  state.stations.append(shot("X", "`p1", 0, 10));
  state.stations.append(shot("`p2", "`p1", 0, 10));
  // Serves as the default FROM when a shot is inserted.
  state.lastStation = "`p2";
  testing::TestPlatform quiet;
  recalculate(state, quiet.console, 0, state.stationCount() - 1);
  // Nothing printed means that each FROM was found as stored. Now `p1 is at 1000/510, and X and
  // `p2 are both at 1010/510.
  EXPECT_EQ(quiet.transcript(), "");
  return state;
}

TEST(EditingDialogue, ANewFromTypedWithABackQuoteIsSubstitutedOnce) {
  ProgramState state = backQuotePrefixed();
  // X's FROM becomes `p2, typed as `2.
  testing::TestPlatform tp("yX\n`2\n\n\n\nn");
  editingDialogue(state, tp.console);
  EXPECT_EQ(state.stations.row(2).fromName, "`p2");
  EXPECT_EQ(tp.transcript().find("I can't find"), std::string::npos) << tp.transcript();
  // The edit alone leaves X's coordinates as they were, so X is reduced here: from `p2 at
  // 1010/510, 10 to the north, it comes to 1020/510.
  testing::TestPlatform again;
  recalculate(state, again.console, 0, state.stationCount() - 1);
  EXPECT_EQ(again.transcript(), "");
  EXPECT_NEAR(state.stations.row(2).north, 1020, 1e-3);
  EXPECT_NEAR(state.stations.row(2).east, 510, 1e-3);
}

TEST(InsertShot, TheDefaultFromIsTheStationAsNamed) {
  ProgramState state = backQuotePrefixed();
  // Inserted before X: TO 3, FROM the default `p2, compass 90, tape 5.
  testing::TestPlatform tp("yX\nINSERT\n3\n\n90\n5\n\nn");
  editingDialogue(state, tp.console);
  ASSERT_EQ(state.stationCount(), 5);
  const StationRow inserted = state.stations.row(2);
  // The typed 3 gets the prefix, while the default FROM is taken as it stands and not substituted
  // again into `pp2.
  EXPECT_EQ(inserted.name, "`p3");
  EXPECT_EQ(inserted.fromName, "`p2");
  // An inserted shot is reduced at once, unlike an edited one: 1010/510 plus 5 to the east is
  // 1010/515.
  EXPECT_NEAR(inserted.north, 1010, 1e-3);
  EXPECT_NEAR(inserted.east, 515, 1e-3);
  const std::string shown = tp.transcript();
  EXPECT_EQ(shown.find("I can't find"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Calculation aborted"), std::string::npos) << shown;
}

TEST(InsertShot, BeforeRowZeroShiftsEveryRowUp) {
  ProgramState state = traverse();
  const ProgramState before = state;
  // The shot: TO Z, FROM A, compass 90, tape 10, level, remark.
  testing::TestPlatform tp("yA\nINSERT\nZ\nA\n90\n10\n0\nnew\nn");
  editingDialogue(state, tp.console);
  ASSERT_EQ(state.stationCount(), 5);
  for (int i = 0; i < 4; ++i) {
    expectSameRow(state.stations.row(i + 1), before.stations.row(i), "moved up");
  }
  const StationRow z = state.stations.row(0);
  // A TO typed for a new shot gets the prefix without a back quote, whereas the TO that picks a
  // row to edit is looked up as typed.
  EXPECT_EQ(z.name, "prefixZ");
  EXPECT_EQ(z.fromName, "A");
  EXPECT_EQ(z.originalInput, " c90 t10 i0");
  EXPECT_EQ(z.remark, "new");
  EXPECT_NEAR(z.north, 1000, 1e-3);
  EXPECT_FLOAT_EQ(z.east, 510);
  EXPECT_EQ(state.stations.find("A"), 1);
  expectInOrder(tp.transcript(),
                {"New FROM->INSERT", "\aQUIET! I'm thinking.", "TO ->prefixZ", "Remark ->new",
                 "This may have made a hole in your data", "Wanna change sump'un? N"},
                "insert");
}

TEST(InsertShot, EnterAtTheToNameStillInsertsACopy) {
  ProgramState state = traverse();
  const ProgramState before = state;
  // Lower-case insert is a command like INSERT, whereas mixed-case Insert is looked up as a
  // station. The empty TO ends the questions, so no FROM or readings are asked.
  testing::TestPlatform tp("yC\ninsert\n\nn");
  editingDialogue(state, tp.console);
  ASSERT_EQ(state.stationCount(), 5);
  expectSameRow(state.stations.row(2), before.stations.row(2), "the copy, reduced again");
  expectSameRow(state.stations.row(3), before.stations.row(2), "the original, moved up");
  expectInOrder(tp.transcript(), {"TO ->prefix", "This may have made a hole in your data"}, "copy");
}

TEST(InsertShot, AFullTableIsRefusedBeforeAnythingMoves) {
  ProgramState state = traverse(3);  // rows 0..3, all in use
  ASSERT_TRUE(state.stations.full());
  const ProgramState before = state;
  testing::TestPlatform tp("yB\nINSERT\nn");
  editingDialogue(state, tp.console);
  ASSERT_EQ(state.stationCount(), 4);
  for (int i = 0; i < 4; ++i) expectSameRow(state.stations.row(i), before.stations.row(i), "full");
  const std::string shown = tp.transcript();
  EXPECT_NE(shown.find("The station table is full"), std::string::npos) << shown;
  // The "QUIET!" line is printed for an insertion that goes ahead, so its absence shows that the
  // refusal came first.
  EXPECT_EQ(shown.find("QUIET!"), std::string::npos);
  EXPECT_TRUE(tp.keyboard.exhausted());
}

TEST(DeleteShot, AMiddleRowNamesTheShotThatLostItsFromStation) {
  ProgramState state = traverse();
  const ProgramState before = state;
  testing::TestPlatform tp("yB\nDELETE\nn");
  editingDialogue(state, tp.console);
  ASSERT_EQ(state.stationCount(), 3);
  expectSameRow(state.stations.row(0), before.stations.row(0), "A");
  // C moves into B's row, still naming B as its FROM and keeping its old coordinates; prefixD
  // hangs on C and raises no message.
  expectSameRow(state.stations.row(1), before.stations.row(2), "C moved down");
  expectSameRow(state.stations.row(2), before.stations.row(3), "D moved down");
  EXPECT_EQ(state.stations.find("B"), -1);
  expectInOrder(tp.transcript(),
                {"New FROM->DELETE", "\aQUIET! I'm thinking.", "\aI can't find B",
                 "B was referenced by C", "Wanna change sump'un? N"},
                "delete");
}

TEST(DeleteShot, ASuccessorWhoseFromStationStaysPrintsNothing) {
  ProgramState state = traverse();
  state.stations.update(2, [](StationRecord& r) { r.fromName = "A"; });
  testing::TestPlatform tp("yB\ndelete\nn");
  editingDialogue(state, tp.console);
  EXPECT_EQ(state.stationCount(), 3);
  const std::string shown = tp.transcript();
  // Both lines are searched for as one string, so anything printed between them fails the test.
  EXPECT_NE(shown.find("QUIET! I'm thinking.\nWanna change sump'un? N\n"), std::string::npos)
      << shown;
}

TEST(DeleteShot, AFromThatBeginsWithABackQuoteIsCheckedAsItStands) {
  ProgramState state = backQuotePrefixed();
  testing::TestPlatform tp("yX\nDELETE\nn");
  editingDialogue(state, tp.console);
  ASSERT_EQ(state.stationCount(), 3);
  // `p2 has moved into X's row and is checked there. Its FROM `p1 exists, but substituting it
  // again would look for `pp1 and report it missing.
  EXPECT_EQ(state.stations.row(2).name, "`p2");
  const std::string shown = tp.transcript();
  EXPECT_NE(shown.find("QUIET! I'm thinking.\nWanna change sump'un? N\n"), std::string::npos)
      << shown;
}

TEST(DeleteShot, TheLastRowChecksNothing) {
  ProgramState state = traverse();
  // Its own FROM is not found: a check of the row left behind would say so.
  state.stations.update(3, [](StationRecord& r) { r.fromName = "gone"; });
  testing::TestPlatform tp("yprefixD\nDELETE\nn");
  editingDialogue(state, tp.console);
  // No row moves into the gap at the end, so there is no successor whose FROM could have been
  // lost.
  EXPECT_EQ(state.stationCount(), 3);
  EXPECT_EQ(state.stations.find("prefixD"), -1);
  const std::string shown = tp.transcript();
  EXPECT_NE(shown.find("QUIET! I'm thinking.\nWanna change sump'un? N\n"), std::string::npos)
      << shown;
}

}  // namespace
}  // namespace travero
