// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ansi_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace travero {
namespace {

// The display's output, caught in a pipe (which has no size: 80 by 25).
class Caught {
 public:
  Caught() {
    EXPECT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~Caught() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int fd() const { return fds_[1]; }
  std::string take() {
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0)
      out.append(buffer, static_cast<size_t>(n));
    return out;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(AnsiDisplay, SendsOnlyTheCellsThatChangedAndPlacesTheCursor) {
  Caught caught;
  AnsiDisplay display(caught.fd());
  TextScreen screen;
  screen.print("abc");
  display.present(screen);
  std::string first = caught.take();
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(first.find("\x1b[1;1Habc"), std::string::npos);
  EXPECT_EQ(first.substr(first.size() - 6), "\x1b[1;4H");

  screen.locate(1, 2);
  screen.print("X");
  screen.locate(25, 80);
  screen.putCell(25, 80, U'¿');
  display.present(screen);
  EXPECT_EQ(caught.take(), "\x1b[1;2HX\x1b[25;80H¿\x1b[25;80H");
}

TEST(AnsiDisplay, ControlCharactersNeverReachTheTerminal) {
  Caught caught;
  AnsiDisplay display(caught.fd());
  TextScreen screen;
  screen.print("a\x1b]0;title\x07z");
  display.present(screen);
  std::string out = caught.take();
  EXPECT_EQ(out.find("\x1b]"), std::string::npos);
  EXPECT_EQ(out.find('\x07'), std::string::npos);
}

TEST(AnsiDisplay, EveryCellTakesOneTerminalColumn) {
  // A wide character would push the rest of the row one column right, a
  // combining mark would merge with its neighbour: both show as a stand-in.
  Caught caught;
  AnsiDisplay display(caught.fd());
  TextScreen screen;
  screen.print("a\u65e5b\u0301c\u00bf\u2800");
  display.present(screen);
  std::string out = caught.take();
  EXPECT_NE(out.find("\x1b[1;1Ha\uFFFDb\uFFFDc\u00bf\u2800"), std::string::npos) << out;
}

TEST(AnsiDisplay, ARedrawSendsTheModesTheCursorShapeAndEveryCellAgain) {
  // After the shell had the terminal, or a resize, it may show anything.
  Caught caught;
  AnsiDisplay display(caught.fd());
  TextScreen screen;
  screen.print("abc");
  display.present(screen);
  display.setCursorShape(CursorShape::kBlock);
  caught.take();
  display.present(screen);
  EXPECT_EQ(caught.take(), "\x1b[1;4H");  // nothing changed
  display.redraw(screen);
  EXPECT_EQ(caught.take(), "\x1b[?7l\x1b[r\x1b[2J\x1b[2 q\x1b[1;1Habc\x1b[1;4H");
}

}  // namespace
}  // namespace travero
