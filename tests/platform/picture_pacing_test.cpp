// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/picture_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace travero {
namespace {

using Clock = PicturePacing::Clock;
using std::chrono::milliseconds;

TEST(PicturePacing, AQuicklyDrawnPictureIsSentOnceWhole) {
  PicturePacing pacing(milliseconds(50));
  const Clock::time_point t0{};
  pacing.start(t0);
  EXPECT_FALSE(pacing.pending());
  for (int ms = 1; ms < 50; ms += 7) EXPECT_FALSE(pacing.changed(t0 + milliseconds(ms)));
  // Nothing was sent during the drawing; the wait for a key sends it.
  EXPECT_TRUE(pacing.pending());
  pacing.sent(t0 + milliseconds(60));
  EXPECT_FALSE(pacing.pending());
}

TEST(PicturePacing, ASlowDrawingIsSentAtMostOnceAnInterval) {
  PicturePacing pacing(milliseconds(50));
  const Clock::time_point t0{};
  pacing.start(t0);
  std::vector<int> sentAt;
  // A change every 3 ms for a second; sending an image takes 4 ms.
  for (int ms = 0; ms <= 1000; ms += 3) {
    const Clock::time_point now = t0 + milliseconds(ms);
    if (pacing.changed(now)) {
      sentAt.push_back(ms);
      pacing.sent(now + milliseconds(4));
    }
  }
  ASSERT_FALSE(sentAt.empty());
  EXPECT_GE(sentAt.front(), 50);
  for (size_t i = 1; i < sentAt.size(); ++i) {
    EXPECT_GE(sentAt[i] - sentAt[i - 1], 50) << i;
    EXPECT_LE(sentAt[i] - sentAt[i - 1], 60) << i;  // and not much less often
  }
  // The last changes came after the last image: they are still to be sent.
  EXPECT_TRUE(pacing.pending());
}

TEST(PicturePacing, AChangeAfterAQuietSpellIsSentAtOnce) {
  PicturePacing pacing(milliseconds(50));
  const Clock::time_point t0{};
  pacing.start(t0);
  EXPECT_FALSE(pacing.changed(t0 + milliseconds(10)));
  pacing.sent(t0 + milliseconds(12));  // the wait for a key sent it
  EXPECT_TRUE(pacing.changed(t0 + milliseconds(500)));
  // A new picture starts a new interval.
  pacing.start(t0 + milliseconds(600));
  EXPECT_FALSE(pacing.pending());
  EXPECT_FALSE(pacing.changed(t0 + milliseconds(620)));
}

}  // namespace
}  // namespace travero
