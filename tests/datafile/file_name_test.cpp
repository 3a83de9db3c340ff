// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile/file_name.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace travero {
namespace {

// Checks how a typed file name is taken apart and how it moves the default drive and extension.
// Each row of the table goes first through splitFileName, which reports what was typed, and then
// through dataFileNamed, which fills the gaps from the program state and stores what was typed
// there as the new defaults. An extension is found when the point is among the last four
// characters: "abc.def" gives ".def", while "abc.defg" stays whole and becomes "abc.defg.TRV".
struct Case {
  const char* typed;
  FileNameParts parts;    // what was typed, taken apart
  const char* full;       // the full file name
  const char* drive;      // the default drive afterwards
  const char* extension;  // the default extension afterwards
};

TEST(SplitFileName, TakesDriveAndExtensionAsTheyAreTyped) {
  const Case cases[] = {
      {"survey", {"", "survey", ""}, "A:survey.TRV", "A:", ".TRV"},
      {"B:survey.dat", {"B:", "survey", ".dat"}, "B:survey.dat", "B:", ".dat"},
      {"survey.", {"", "survey", "."}, "A:survey.", "A:", "."},
      {"x", {"", "x", ""}, "A:x.TRV", "A:", ".TRV"},
      // One character: no extension looked for.
      {".", {"", ".", ""}, "A:..TRV", "A:", ".TRV"},
      {"abc.defg", {"", "abc.defg", ""}, "A:abc.defg.TRV", "A:", ".TRV"},
      {"abc.def", {"", "abc", ".def"}, "A:abc.def", "A:", ".def"},
      // The point nearest the end wins.
      {"a.b.c", {"", "a.b", ".c"}, "A:a.b.c", "A:", ".c"},
      {"ab.c.", {"", "ab.c", "."}, "A:ab.c.", "A:", "."},
      {"B:", {"B:", "", ""}, "B:.TRV", "B:", ".TRV"},
      // Any character before the colon.
      {"%:x", {"%:", "x", ""}, "%:x.TRV", "%:", ".TRV"},
      {"B:.dat", {"B:", "", ".dat"}, "B:.dat", "B:", ".dat"},
      {"a:b:c", {"a:", "b:c", ""}, "a:b:c.TRV", "a:", ".TRV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const FileNameParts parts = splitFileName(c.typed);
    EXPECT_EQ(parts.drive, c.parts.drive);
    EXPECT_EQ(parts.name, c.parts.name);
    EXPECT_EQ(parts.extension, c.parts.extension);
    // A new state for each row, because dataFileNamed changes the defaults and one row's drive
    // would otherwise turn up in the next.
    ProgramState state = testing::freshState();
    const DataFileName file = dataFileNamed(state, c.typed);
    EXPECT_EQ(file.full(), c.full);
    EXPECT_EQ(file.drive + parts.name + state.dataExtension, c.full);
    EXPECT_EQ(state.dataDrive, c.drive);
    EXPECT_EQ(state.dataExtension, c.extension);
  }
}

TEST(DataFileNamed, WhatWasTypedStaysTheDefault) {
  ProgramState state = testing::freshState();
  dataFileNamed(state, "B:survey.dat");
  // Both parts come from the call before: "other" has neither drive nor extension, so it takes B:
  // and .dat instead of A: and .TRV.
  EXPECT_EQ(dataFileNamed(state, "other").full(), "B:other.dat");
}

}  // namespace
}  // namespace travero
