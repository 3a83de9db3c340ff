// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/format_table.h"

#include <gtest/gtest.h>

#include <string>

#include "export/export_program.h"

namespace travero {
namespace {

std::string_view nameOf(const ExportFormat* format) {
  return format == nullptr ? "(none)" : format->name;
}

TEST(FormatTable, TellsTheFormatByTheExtension) {
  // Letter case and the directories before the file name make no difference.
  EXPECT_EQ(nameOf(formatOfPath("a/b/plan.SVG")), "svg");
  EXPECT_EQ(nameOf(formatOfPath("x.json")), "geojson");
  EXPECT_EQ(nameOf(formatOfPath("x.geojson")), "geojson");
  EXPECT_EQ(nameOf(formatOfPath("x.pnezd")), "pnezd");
  EXPECT_EQ(nameOf(formatOfPath("cave.svx")), "svx");
  EXPECT_EQ(nameOf(formatOfPath("Cave.SvX")), "svx");
  EXPECT_EQ(nameOf(formatOfPath("x.JSON")), "geojson");
  EXPECT_EQ(nameOf(formatOfPath("Hollow Lot.PDF")), "plat");
  EXPECT_FALSE(formatOfPath("x.txt"));
  // Only the last path component counts: the dot here belongs to the directory, and "plain" has
  // none.
  EXPECT_FALSE(formatOfPath("dir.dxf/plain"));
  // A leading dot begins the file's name, not an extension.
  EXPECT_FALSE(formatOfPath(".csv"));
  EXPECT_FALSE(formatOfPath("x."));
}

// Each row has a writer and is reached by its name and by each of its
// extensions, and --help names every format there is.
TEST(FormatTable, EveryFormatIsNamedReachedAndShown) {
  const std::string usage = exportUsage();
  // With an empty table the loop below would check nothing and still pass.
  ASSERT_FALSE(exportFormats().empty());
  for (const ExportFormat& format : exportFormats()) {
    // Addresses are compared, so a name or extension that leads to a different row fails here.
    EXPECT_EQ(formatNamed(format.name), &format) << format.name;
    EXPECT_NE(format.write, nullptr) << format.name;
    for (std::string_view extension : format.extensions) {
      // An empty entry would make the path "plan.", which has no format, as "x." above shows.
      if (extension.empty()) continue;
      EXPECT_EQ(formatOfPath("plan." + std::string(extension)), &format) << extension;
    }
    EXPECT_NE(usage.find(format.name), std::string::npos) << "--help lacks " << format.name;
  }
  // The order and the final "or" are fixed here, so a new format changes this text too.
  EXPECT_EQ(formatNameList(), "csv, pnezd, dxf, svg, geojson, kml, svx, report or plat");
  EXPECT_EQ(formatNamed("CSV"), nullptr) << "--format names are lower case";
  EXPECT_EQ(formatNamed("json"), nullptr) << "an extension is no name";
}

}  // namespace
}  // namespace travero
