// SPDX-License-Identifier: GPL-2.0-or-later
// The real program at a pseudo-terminal that answers (or does not answer)
// the question whether it draws sixel images, with a window of 80 by 25
// cells of 8 by 20 pixels, so that the picture is 640 by 480.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/pictures.h"
#include "terminal/pty_terminal.h"

namespace travero {
namespace {

using namespace travero::testing;

// Decodes a sixel image with libsixel's own decoder and compares it with
// the saved screen in its 4:3 shape: row y of 480 is screen row y * 200 / 480.
void expectImageShowsScreen(const std::string& sixel, const fs::path& screenPng,
                            const fs::path& dir, int number) {
  const std::string name = "image-" + std::to_string(number);
  { std::ofstream(dir / (name + ".six"), std::ios::binary) << sixel; }
  const std::string command = std::string(SIXEL2PNG_PROGRAM) + " -i '" +
                              (dir / (name + ".six")).string() + "' -o '" +
                              (dir / (name + ".png")).string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0)
      << command << " (sixel2png comes with Debian's libsixel-bin)";
  const testing::GreyPicture image = testing::readPng((dir / (name + ".png")).string());
  const testing::GreyPicture model = testing::readPng(screenPng.string());
  const std::vector<uint8_t>& shown = image.grey;
  const std::vector<uint8_t>& screen = model.grey;
  ASSERT_EQ(model.width, 640u);
  ASSERT_EQ(model.height, 200u);
  ASSERT_EQ(image.width, 640u);
  ASSERT_EQ(image.height, 480u);
  int lit = 0;
  for (unsigned y = 0; y < 480; ++y) {
    const unsigned source = y * 200 / 480;
    for (unsigned x = 0; x < 640; ++x) {
      const bool expected = screen[source * 640 + x] > 127;
      ASSERT_EQ(shown[y * 640 + x] > 127, expected)
          << "image " << number << " at " << x << "," << y;
      lit += expected ? 1 : 0;
    }
  }
  EXPECT_GT(lit, 100) << "a picture with lines in it";
}

TEST(SixelTerminal, ATerminalWithSixelShowsEachScreenAsOneImage) {
  TestDirectory dir;
  TerminalRun run(dir.path());
  ASSERT_TRUE(run.started());
  run.type(kSurvey);
  ASSERT_NE(run.waitFor("Whachawannado?"), std::string::npos);
  run.settle();
  EXPECT_EQ(count(run.output(), kQuestion), 0u) << "start-up asks nothing";

  run.type(kMap);
  const size_t asked = run.waitFor(kQuestion);
  ASSERT_NE(asked, std::string::npos);
  run.type(kWithSixel);
  ASSERT_NE(run.waitFor("\x1b\\", asked), std::string::npos);
  run.settle();
  {
    const Replay shown(run.output());
    EXPECT_TRUE(shown.rows().empty()) << "no text over the picture";
    EXPECT_EQ(shown.images.size(), 1u);
  }

  // The map left: the image goes with a clear, the menu is drawn as the
  // model holds it.
  const size_t mapLeft = run.output().size();
  run.type("x");
  ASSERT_NE(run.waitFor("Whachawannado?", mapLeft), std::string::npos);
  run.settle();
  EXPECT_NE(run.output().find("\x1b[2J", mapLeft), std::string::npos);
  EXPECT_EQ(Replay(run.output()).rows(), modelRows(dir.path(), kSurvey + kMap + "x"));

  // The calibration square: the answer is remembered, not asked again.
  const size_t squareAt = run.output().size();
  run.type("Kx\r");
  ASSERT_NE(run.waitFor("\x1b\\", squareAt), std::string::npos);
  run.settle();
  run.type("x");
  ASSERT_NE(run.waitFor("horizontal", squareAt), std::string::npos);
  run.type("0\r\rQ");
  EXPECT_EQ(run.exitStatus(), 0);
  EXPECT_TRUE(shows(run.output(), "Good riddance!"));
  EXPECT_EQ(count(run.output(), kQuestion), 1u);

  const Replay all(run.output());
  ASSERT_EQ(all.images.size(), 2u) << "one image per screen shown";
  expectImageShowsScreen(all.images[0], dir.path() / "pictures" / "graphics-001.png", dir.path(),
                         1);
  expectImageShowsScreen(all.images[1], dir.path() / "pictures" / "graphics-002.png", dir.path(),
                         2);
}

TEST(SixelTerminal, WithoutAttribute4OrWithoutAnAnswerTheMapIsBraille) {
  for (const std::string& reply : {kWithoutSixel, std::string()}) {
    TestDirectory dir;
    TerminalRun run(dir.path());
    ASSERT_TRUE(run.started());
    const size_t asked = run.typeSurveyAndMap();
    ASSERT_NE(asked, std::string::npos);
    if (!reply.empty()) run.type(reply);
    // No answer: the program goes on by itself after its short wait.
    run.settle(400);
    const Replay shown(run.output());
    EXPECT_TRUE(shown.images.empty());
    const std::vector<std::string> expected = modelRows(dir.path(), kSurvey + kMap);
    EXPECT_TRUE(hasBraille(expected));
    EXPECT_EQ(shown.rows(), expected) << (reply.empty() ? "no answer" : "answered without 4");
    run.type("xQ");
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(count(run.output(), kQuestion), 1u);
  }
}

TEST(SixelTerminal, KeysTypedWhileTheAnswerIsAwaitedAreKept) {
  // An arrow key (an escape sequence of its own) leaves the map, and Q
  // quits: were either lost or split, the program would not end.
  for (const std::string& reply : {kWithSixel, kWithoutSixel, std::string()}) {
    TestDirectory dir;
    TerminalRun run(dir.path());
    ASSERT_TRUE(run.started());
    ASSERT_NE(run.typeSurveyAndMap(), std::string::npos);
    run.type("\x1b[A");
    run.type("Q" + reply);
    EXPECT_EQ(run.exitStatus(), 0) << "reply " << reply.size();
    EXPECT_TRUE(shows(run.output(), "Good riddance!"));
  }
}

TEST(SixelTerminal, InterruptedUnderAMapTheShellGetsAClearedScreen) {
  TestDirectory dir;
  TerminalRun run(dir.path());
  ASSERT_TRUE(run.started());
  const size_t asked = run.typeSurveyAndMap();
  ASSERT_NE(asked, std::string::npos);
  run.type(kWithSixel);
  const size_t imageEnd = run.waitFor("\x1b\\", asked);
  ASSERT_NE(imageEnd, std::string::npos);
  run.settle();
  run.type("\x03");  // Ctrl-C
  EXPECT_EQ(run.exitStatus(), 128 + SIGINT) << "killed by the signal";
  // The picture is cleared away before the shell's fresh line.
  EXPECT_NE(run.output().find("\x1b[2J", imageEnd), std::string::npos);
}

// Sixel forced, at a terminal whose window tells its pixels: there is
// nothing to ask, so the picture comes at once, with no question sent.
TEST(SixelTerminal, ForcedWhereTheWindowTellsItsPixelsAsksNothing) {
  TestDirectory dir;
  TerminalRun run(dir.path(), "sixel");
  ASSERT_TRUE(run.started());
  run.type(kSurvey + kMap);
  ASSERT_NE(run.waitFor("\x1bP"), std::string::npos) << "no picture without an answer";
  run.settle();
  EXPECT_EQ(count(run.output(), kQuestion), 0u);
  EXPECT_EQ(count(run.output(), "\x1b[16t"), 0u);
}

TEST(SixelTerminal, AnAnswerThatComesTooLateIsNoKey) {
  TestDirectory dir;
  TerminalRun run(dir.path());
  ASSERT_TRUE(run.started());
  const size_t asked = run.typeSurveyAndMap();
  ASSERT_NE(asked, std::string::npos);
  run.settle(400);  // past the wait: braille
  run.type(kWithSixel);
  run.settle(300);
  EXPECT_EQ(run.output().find("Whachawannado?", asked), std::string::npos)
      << "the late answer was taken for a key and left the map";
  run.type("x");
  ASSERT_NE(run.waitFor("Whachawannado?", asked), std::string::npos);
  run.type("Q");
  EXPECT_EQ(run.exitStatus(), 0);
  EXPECT_TRUE(Replay(run.output()).images.empty());
}

}  // namespace
}  // namespace travero
