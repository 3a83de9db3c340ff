// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/export_status.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace travero {
namespace {

// Only an input cut short exits 1: a failure of the system, whatever kind
// the platform gave it, is a failure of the export and exits 2.
TEST(ExportStatus, TheExitStatusFollowsFromTheOutcome) {
  struct Case {
    Status outcome;
    int exit;
  };
  // Rows two and five both start from kIncomplete and differ only by systemFailure, which must
  // override that kind; the last row shows that about keeps the kind it is given.
  const Case cases[] = {
      {Status{}, kExportOk},
      {Status{StatusKind::kIncomplete, "the file ended inside record 2, which was dropped"},
       kExportDamagedInput},
      {exportFailure("no survey file given"), kExportFailed},
      {systemFailure(ENOENT), kExportFailed},
      {systemFailure(Status{StatusKind::kIncomplete, "Input/output error"}), kExportFailed},
      {systemFailure(Status{StatusKind::kWriteProtected, "Read-only file system"}), kExportFailed},
      {about("s.TRV", Status{StatusKind::kIncomplete, "cut"}), kExportDamagedInput},
  };
  // An expectation, not an assertion, so one wrong row does not hide the rows after it.
  for (const Case& c : cases) EXPECT_EQ(exitStatusOf(c.outcome), c.exit) << c.outcome.message();
}

TEST(ExportStatus, FailuresAreWordedAsTheReportLinesWordThem) {
  EXPECT_EQ(systemFailure(ENOENT).message(), "no such file or directory");
  // The capital that system texts begin with is lowered, since the words may follow a subject and
  // a colon, as in the next check.
  EXPECT_EQ(systemFailure(Status{StatusKind::kFailed, "Is a directory"}).message(),
            "is a directory");
  EXPECT_EQ(about("s.TRV", systemFailure(EISDIR)).message(), "s.TRV: is a directory");
  EXPECT_EQ(about("--crs EPSG:1", exportFailure("unknown")).message(), "--crs EPSG:1: unknown");
  // With an empty subject the separator goes too, so no message starts with ": ".
  EXPECT_EQ(about("", exportFailure("no survey file given")).message(), "no survey file given");
  // A success passes through without gaining the subject as its message, so it still reads as ok.
  EXPECT_TRUE(about("s.TRV", Status{}).ok());
  EXPECT_EQ(about("s.TRV", Status{}).message(), "");
  // Plain text follows the same joining rule as a Status.
  EXPECT_EQ(aboutText("s.TRV", "a warning"), "s.TRV: a warning");
  EXPECT_EQ(aboutText("", "a warning"), "a warning");
}

}  // namespace
}  // namespace travero
