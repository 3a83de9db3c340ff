#include "datafile/file_name.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace travero {
namespace {

struct Case {
  const char* typed;
  const char* full;       // the full file name
  const char* drive;      // the default drive afterwards
  const char* extension;  // the default extension afterwards
  const char* bareName;   // what keyAnswer holds afterwards
};

TEST(SplitFileName, TakesDriveAndExtensionAsTheyAreTyped) {
  const Case cases[] = {
      {"survey", "A:survey.TRV", "A:", ".TRV", "survey"},
      {"B:survey.dat", "B:survey.dat", "B:", ".dat", "survey"},
      {"survey.", "A:survey.", "A:", ".", "survey"},
      {"x", "A:x.TRV", "A:", ".TRV", "x"},
      {".", "A:..TRV", "A:", ".TRV", "."},  // one character: no extension looked for
      {"abc.defg", "A:abc.defg.TRV", "A:", ".TRV", "abc.defg"},
      {"abc.def", "A:abc.def", "A:", ".def", "abc"},
      {"a.b.c", "A:a.b.c", "A:", ".c", "a.b"},  // the point nearest the end wins
      {"ab.c.", "A:ab.c.", "A:", ".", "ab.c"},
      {"B:", "B:.TRV", "B:", ".TRV", ""},
      {"%:x", "%:x.TRV", "%:", ".TRV", "x"},  // any character before the colon
      {"B:.dat", "B:.dat", "B:", ".dat", ""},
      {"a:b:c", "a:b:c.TRV", "a:", ".TRV", "b:c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ProgramState state = testing::freshState();
    state.keyAnswer = c.typed;
    DataFileName file = splitFileName(state);
    EXPECT_EQ(file.full(), c.full);
    EXPECT_EQ(file.drive + state.keyAnswer + state.dataExtension, c.full);
    EXPECT_EQ(state.dataDrive, c.drive);
    EXPECT_EQ(state.dataExtension, c.extension);
    EXPECT_EQ(state.keyAnswer, c.bareName);
  }
}

TEST(SplitFileName, WhatWasTypedStaysTheDefault) {
  ProgramState state = testing::freshState();
  state.keyAnswer = "B:survey.dat";
  splitFileName(state);
  state.keyAnswer = "other";
  EXPECT_EQ(splitFileName(state).full(), "B:other.dat");
}

}  // namespace
}  // namespace travero
