// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/status_report.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace travero {
namespace {

// Pins how reportStatus() turns a Status into console text, where a default Status prints nothing,
// a device fault rings the bell and leaves out the attempted action, and an empty failure message
// becomes "disk failure".
TEST(StatusReport, OneLineInTheWordsOfItsKind) {
  struct Case {
    Status status;
    const char* printed;
  } cases[] = {
      {{}, ""},
      {{StatusKind::kDeviceFault, "the printer is not ready"},
       "\aDevice fault 25: the printer is not ready.\n"},
      {{StatusKind::kFailed, "No space left on device"},
       "Can't write A:survey.TRV: No space left on device\n"},
      {{StatusKind::kBadName, "Bad file name"}, "Can't write A:survey.TRV: Bad file name\n"},
      {{StatusKind::kFailed, ""}, "Can't write A:survey.TRV: disk failure\n"},
  };
  for (const Case& c : cases) {
    // A fresh platform for each case keeps the transcript down to the output of one call.
    testing::TestPlatform tp;
    reportStatus(tp.console, "write A:survey.TRV", c.status);
    EXPECT_EQ(tp.transcript(), c.printed) << c.status.message();
  }
}

TEST(StatusReport, CodesOfThePrograms) {
  EXPECT_EQ(Status().code(), 0);
  EXPECT_EQ(Status(StatusKind::kDeviceFault, "").code(), 25);
  EXPECT_EQ(Status(StatusKind::kIncomplete, "").code(), 25);
  EXPECT_EQ(Status(StatusKind::kGraphicsUnavailable, "").code(), 5);
  // kFailed shares code 0 with a default Status, so code() alone cannot tell the two apart.
  EXPECT_EQ(Status(StatusKind::kFailed, "").code(), 0);
}

}  // namespace
}  // namespace travero
