// SPDX-License-Identifier: GPL-2.0-or-later
// The real program at a pseudo-terminal that answers its question late, in
// pieces, at length, with other strings and with sizes no terminal has;
// that is stopped, and meanwhile given another mode and other lines, as a
// shell does with a stopped job; and that is resized.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "support/pictures.h"
#include "terminal/pty_terminal.h"

namespace travero {
namespace {

using namespace travero::testing;

struct Piece {
  int pauseMs;
  std::string bytes;
};

// The terminal shows what the screen model holds after `keys`: as many of
// the rows since the last clear, from their end, as the terminal shows
// (which drops the empty ones at the bottom), bells left out.
void expectShowsModel(const TerminalRun& run, const fs::path& dir, const std::string& keys,
                      const std::string& what) {
  const std::vector<std::string> shown = Replay(run.output()).rows();
  std::vector<std::string> model = modelRows(dir, keys);
  if (model.size() > shown.size()) model.erase(model.begin(), model.end() - shown.size());
  for (std::string& row : model) row.erase(0, row.find_first_not_of('\a'));
  EXPECT_EQ(shown, model) << what;
}

void send(TerminalRun& run, const std::vector<Piece>& pieces) {
  for (const Piece& piece : pieces) {
    usleep(static_cast<useconds_t>(piece.pauseMs) * 1000);
    run.type(piece.bytes);
  }
}

TEST(TerminalReplies, NoReplyBecomesKeysHoweverItComes) {
  // Each reply to the map's question must leave the map up, and no key of
  // it may reach the menu or a prompt after it (a "t" would be T).
  const std::string cellSize = "\x1b[6;100;100t";
  const std::string colours = "\x1b]11;rgb:0000/0000/0000\x1b\\";
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
  };
  const Case cases[] = {
      {"late", {{400, cellSize + kWithSixel}}},
      {"late, in pieces", {{300, "\x1b[6;100;10"}, {100, "0t\x1b[?62;"}, {100, "4c"}}},
      {"10 000 bytes long", {{0, "\x1b[6;" + std::string(10000, '1') + "t" + kWithoutSixel}}},
      {"after a string of the terminal", {{0, colours + kWithoutSixel}}},
      {"a string and the reply, late", {{400, colours + kWithSixel}}},
  };
  for (const Case& c : cases) {
    TestDirectory dir;
    TerminalRun run(dir.path());
    ASSERT_TRUE(run.started());
    const size_t asked = run.typeSurveyAndMap();
    ASSERT_NE(asked, std::string::npos) << c.what;
    send(run, c.pieces);
    run.settle(300);
    EXPECT_EQ(run.output().find("Whachawannado?", asked), std::string::npos)
        << c.what << ": the reply closed the map";
    run.type("x");
    ASSERT_NE(run.waitFor("Whachawannado?", asked), std::string::npos) << c.what;
    run.type("R");
    ASSERT_TRUE(waitUntilShown(run, "Read which file?")) << c.what;
    run.settle();
    expectShowsModel(run, dir.path(), kSurvey + kMap + "xR", c.what);
  }
}

TEST(TerminalReplies, KeysTypedBetweenLateRepliesGoThrough) {
  // The x leaves the map; at "Read which file?" Escape takes back "abc".
  TestDirectory dir;
  TerminalRun run(dir.path());
  ASSERT_TRUE(run.started());
  const size_t asked = run.typeSurveyAndMap();
  ASSERT_NE(asked, std::string::npos);
  send(run, {{300, "\x1b[6;16;"}, {100, "8t"}, {100, "x"}, {100, "\x1b[?62;"}, {100, "4c"}});
  ASSERT_NE(run.waitFor("Whachawannado?", asked), std::string::npos);
  send(run, {{0, "R"}, {100, "abc"}, {100, "\x1b"}, {100, "de"}});
  ASSERT_TRUE(waitUntilShown(run, "Read which file? de"));
  run.settle();
  expectShowsModel(run, dir.path(), kSurvey + kMap + "xRde", "abc, Escape, de");
  send(run, {{0, "\x1b"}, {100, "\r"}});  // an empty answer: the files, a pause
  ASSERT_TRUE(waitUntilShown(run, "Stroke my key."));
  run.type("xQ");
  EXPECT_EQ(run.exitStatus(), 0);
}

// A picture's size and place in what the program sent after `from`.
std::pair<GreyPicture, std::string> pictureAfter(const std::string& output, size_t from) {
  const size_t start = output.find("\x1bP", from);
  const size_t end = output.find("\x1b\\", start);
  if (start == std::string::npos || end == std::string::npos) return {};
  const size_t placed = output.rfind("\x1b[", start);
  return {decodeSixel(output.substr(start, end + 2 - start)),
          output.substr(placed, start - placed)};
}

TEST(TerminalReplies, CellSizesNoTerminalHasMakeAPictureOfTheUsualSize) {
  // Each of these once asked for a picture of gigabytes, or overflowed.
  struct Case {
    const char* what;
    std::pair<unsigned short, unsigned short> windowPixels;
    std::string graphics;
    std::string reply;
  };
  const Case cases[] = {
      {"a window of 65535 by 65535 pixels", {65535, 65535}, "sixel", kWithSixel},
      {"cells of 3000 by 3000", {0, 0}, "", "\x1b[6;3000;3000t" + kWithSixel},
      {"cells of 30 000 000 pixels", {0, 0}, "", "\x1b[6;30000000;30000000t" + kWithSixel},
  };
  for (const Case& c : cases) {
    TestDirectory dir;
    TerminalRun run(dir.path(), c.graphics, c.windowPixels);
    ASSERT_TRUE(run.started());
    run.type(kSurvey + kMap);
    const size_t asked = run.waitFor("\x1b[16t" + kQuestion);
    ASSERT_NE(asked, std::string::npos) << c.what << ": the cell size is not known, so it is asked";
    run.type(c.reply);
    ASSERT_NE(run.waitFor("\x1b\\", asked), std::string::npos) << c.what;
    const auto [picture, placed] = pictureAfter(run.output(), asked);
    EXPECT_EQ(picture.width, 640u) << c.what;
    EXPECT_EQ(picture.height, 480u) << c.what;
    EXPECT_EQ(placed, "\x1b[1;1H") << c.what;
    run.type("xQ");
    EXPECT_EQ(run.exitStatus(), 0) << c.what;
  }
}

// The terminal's mode as the program's end of it has it.
tcflag_t localModes(const std::string& slaveName) {
  const int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
  termios mode{};
  EXPECT_EQ(tcgetattr(slave, &mode), 0);
  close(slave);
  return mode.c_lflag;
}

// What a shell does while its job is stopped: its own mode (line mode,
// echo) and its own lines on the screen.
void actAsTheShell(const std::string& slaveName) {
  const int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
  termios mode{};
  ASSERT_EQ(tcgetattr(slave, &mode), 0);
  mode.c_lflag |= ICANON | ECHO;
  mode.c_iflag |= ICRNL;
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &mode), 0);
  const std::string lines = "\x1b[H\x1b[2J\r\n[1]+  Stopped    travero\r\n$ fg\r\ntravero\r\n";
  ASSERT_EQ(write(slave, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  close(slave);
}

void stop(TerminalRun& run) {
  ASSERT_EQ(kill(run.pid(), SIGSTOP), 0);
  int status = 0;
  ASSERT_EQ(waitpid(run.pid(), &status, WUNTRACED), run.pid());
  ASSERT_TRUE(WIFSTOPPED(status));
}

// The program at the menu after the survey, at a terminal that something
// else takes over for a while.
class TerminalTakenBack : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.started());
    slaveName = ptsname(run.master());
    run.type(kSurvey);
    ASSERT_NE(run.waitFor("Whachawannado?"), std::string::npos);
    run.settle();
  }

  TestDirectory dir;
  TerminalRun run{dir.path()};
  std::string slaveName;  // the program's end of the terminal
};

TEST_F(TerminalTakenBack, ContinuedAfterAStopTheProgramSetsItsModeAndDrawsItsScreen) {
  EXPECT_EQ(localModes(slaveName) & (ICANON | ECHO), 0u);

  stop(run);
  actAsTheShell(slaveName);
  run.settle();
  ASSERT_TRUE(shows(run.output(), "$ fg"));
  size_t from = run.output().size();
  ASSERT_EQ(kill(run.pid(), SIGCONT), 0);
  ASSERT_NE(run.waitFor("Whachawannado?", from), std::string::npos) << "no screen drawn anew";
  run.settle();
  EXPECT_EQ(localModes(slaveName) & (ICANON | ECHO), 0u) << "the shell's mode was left";
  expectShowsModel(run, dir.path(), kSurvey, "continued");

  // Stopped under a picture: the picture comes back, with no text over it.
  run.type(kMap);
  ASSERT_NE(run.waitFor(kQuestion, from), std::string::npos);
  run.type(kWithSixel);
  ASSERT_NE(run.waitFor("\x1b\\", from), std::string::npos);
  run.settle();
  stop(run);
  actAsTheShell(slaveName);
  run.settle();
  from = run.output().size();
  ASSERT_EQ(kill(run.pid(), SIGCONT), 0);
  ASSERT_NE(run.waitFor("\x1b\\", from), std::string::npos) << "no picture drawn anew";
  run.settle();
  const Replay shown(run.output().substr(from));
  EXPECT_TRUE(shown.rows().empty());
  EXPECT_EQ(shown.images.size(), 1u);
  EXPECT_EQ(shown.images.back(), Replay(run.output()).images.front());

  run.type("x");  // a key in raw mode: no Enter needed
  ASSERT_NE(run.waitFor("Whachawannado?", from), std::string::npos);
  run.type("Q");
  EXPECT_EQ(run.exitStatus(), 0);
}

TEST_F(TerminalTakenBack, AResizedTerminalIsDrawnAnewAtOnce) {
  for (const auto& [rows, columns] : {std::pair{30, 100}, std::pair{25, 80}}) {
    // A terminal that rewraps its lines on a resize may show anything.
    const int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(write(slave, "\x1b[2Jjunk", 8), 8);
    close(slave);
    run.settle();
    const size_t from = run.output().size();
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(ioctl(run.master(), TIOCSWINSZ, &size), 0);
    ASSERT_NE(run.waitFor("Whachawannado?", from), std::string::npos) << rows << " rows";
    run.settle();
    expectShowsModel(run, dir.path(), kSurvey, std::to_string(rows) + " rows");
  }
  run.type("Q");
  EXPECT_EQ(run.exitStatus(), 0);
}

}  // namespace
}  // namespace travero
