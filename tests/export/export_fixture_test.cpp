// SPDX-License-Identifier: GPL-2.0-or-later
// The temporary directory of the exporter's and importer's tests never lets
// a test write elsewhere, and never lets a file it could not write pass.
#include "export/export_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace travero {
namespace {

using testing::TemporaryDirectory;

// Where no temporary directory can be made, the test program ends there
// and then, before a test could write at the root; so it does when a file
// that a test needs cannot be written.
TEST(TemporaryDirectoryDeathTest, WhatCannotBeMadeEndsTheTests) {
  const TemporaryDirectory outer;
  // A folder whose name is as long as a path may be: nothing can be made
  // in it, even by root.
  std::string deep = outer.path();
  // Appends, not chains of +: g++ 12 misreads those at -O3 (-Wrestrict).
  while (deep.size() + 201 < PATH_MAX) {
    deep += '/';
    deep.append(200, 'd');
  }
  deep += '/';
  deep.append(PATH_MAX - 2 - deep.size(), 'd');
  std::filesystem::create_directories(deep);
  EXPECT_DEATH(
      {
        ::setenv("TMPDIR", deep.c_str(), 1);
        const TemporaryDirectory dir;
        dir.write("out.TRV", "not here");
      },
      "no temporary directory for the test: .*File name too long");
  const std::string missing = outer.file("no such folder");
  EXPECT_DEATH(outer.write("no such folder/book.csv", "x"),
               "the test could not write " + missing + "/book.csv");
  outer.write("book.csv", "x");
  EXPECT_EQ(outer.read("book.csv"), "x");
}

}  // namespace
}  // namespace travero
