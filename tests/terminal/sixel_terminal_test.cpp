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

extern char** environ;

namespace travero {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A loop survey of four shots, typed from the start of the program to the menu.
const std::string kSurvey =
    "x\rBAN1\r1000\r1000\rstart\rSY2\r\r90\r300\r\r3\r\r0\r200\r\r4\r\r270\r300\r\r5\r\r180\r195"
    "\r\r\r";
const std::string kMap = "M\r\r";  // the automatic scale, not to the printer
const std::string kQuestion = "\x1b[c";
const std::string kWithSixel = "\x1b[?62;4;6;22c";
const std::string kWithoutSixel = "\x1b[?1;2c";  // as tmux answers

// The child's environment: none of the program's settings but those given.
void prepareChild(const fs::path& dir, const std::vector<std::string>& settings) {
  std::vector<std::string> names;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    if (entry.rfind("TRAVERO_", 0) == 0) names.push_back(entry.substr(0, entry.find('=')));
  }
  for (const std::string& name : names) unsetenv(name.c_str());
  for (const std::string& s : settings) {
    const size_t eq = s.find('=');
    setenv(s.substr(0, eq).c_str(), s.substr(eq + 1).c_str(), 1);
  }
  if (chdir(dir.c_str()) != 0) _exit(126);
}

class TestDirectory {
 public:
  TestDirectory() {
    std::string name = (fs::temp_directory_path() / "travero-sixel-XXXXXX").string();
    if (mkdtemp(name.data()) != nullptr) path_ = name;
    fs::create_directories(path_ / "pictures");
  }
  ~TestDirectory() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The program at the slave end of a pseudo-terminal; the test is the terminal.
class TerminalRun {
 public:
  // `graphics`, when not empty, is the TRAVERO_GRAPHICS setting.
  explicit TerminalRun(const fs::path& dir, const std::string& graphics = {}) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    size.ws_xpixel = 640;
    size.ws_ypixel = 500;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      std::vector<std::string> environment = {"TERM=xterm-256color",
                                              "TRAVERO_PICTURES=" + (dir / "pictures").string()};
      if (!graphics.empty()) environment.push_back("TRAVERO_GRAPHICS=" + graphics);
      prepareChild(dir, environment);
      execl(TRAVERO_BINARY, TRAVERO_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TerminalRun() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }

  void type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads until `text` appears at or after `from`; its position, or npos
  // after ten seconds.
  size_t waitFor(const std::string& text, size_t from = 0) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    for (;;) {
      const size_t at = out_.find(text, from);
      if (at != std::string::npos) return at;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0 || !readSome(static_cast<int>(left))) return std::string::npos;
    }
  }
  // Types the survey and M: where the program's question to the terminal
  // begins, or npos when it never came.
  size_t typeSurveyAndMap() {
    type(kSurvey + kMap);
    return waitFor(kQuestion);
  }
  // Reads until nothing has come for `ms`.
  void settle(int ms = 150) {
    while (readSome(ms)) {
    }
  }
  // Reads to the end and returns the exit status, as a shell gives it: the
  // status of an exit, 128 + the signal of a death by a signal, and -1 only
  // when the program does not end in time.
  int exitStatus() {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
      readSome(50);
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        settle(50);
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WEXITSTATUS(status);
      }
    }
    return -1;
  }
  const std::string& output() const { return out_; }

 private:
  bool readSome(int waitMs) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return false;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // the program has gone
    out_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::string out_;
};

// The screen's rows as a scripted run of `keys` leaves them when its keys
// end (the rows after the last clear), which is what the model holds then.
std::vector<std::string> modelRows(const fs::path& dir, const std::string& keys) {
  const fs::path keyFile = dir / "keys";
  const fs::path transcript = dir / "transcript";
  { std::ofstream(keyFile, std::ios::binary) << keys; }
  const pid_t pid = fork();
  if (pid == 0) {
    prepareChild(dir, {});
    const int in = open(keyFile.c_str(), O_RDONLY);
    const int out = open(transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int none = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(none, 2);
    execl(TRAVERO_BINARY, TRAVERO_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  waitpid(pid, nullptr, 0);
  std::ifstream in(transcript, std::ios::binary);
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line == "\f") {
      rows.clear();
    } else {
      rows.push_back(line);
    }
  }
  return rows;
}

// What a terminal shows of the program's output: its text cells (placing,
// clearing, characters, line ends) and the sixel images it was sent.
struct Replay {
  explicit Replay(const std::string& bytes) {
    for (auto& row : cells) row.assign(80, " ");
    size_t i = 0;
    while (i < bytes.size()) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7e)) ++j;
        if (j >= bytes.size()) break;
        control(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
      } else if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == 'P') {
        const size_t end = bytes.find("\x1b\\", i);
        if (end == std::string::npos) break;
        images.push_back(bytes.substr(i, end + 2 - i));
        i = end + 2;
      } else if (c == '\r') {
        column = 0;
        ++i;
      } else if (c == '\n') {
        if (row == 24) {
          cells.erase(cells.begin());
          cells.emplace_back(80, " ");
        } else {
          ++row;
        }
        ++i;
      } else if (c < 0x20 || c == 0x7f) {
        ++i;
      } else {
        const size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
        if (column < 80)
          cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = bytes.substr(i, length);
        ++column;
        i += length;
      }
    }
  }
  void control(const std::string& parameters, char final) {
    if (final == 'H') {
      int r = 1, c = 1;
      if (!parameters.empty()) std::sscanf(parameters.c_str(), "%d;%d", &r, &c);
      row = std::clamp(r, 1, 25) - 1;
      column = std::clamp(c, 1, 80) - 1;
    } else if (final == 'J' && parameters == "2") {
      for (auto& cellRow : cells) cellRow.assign(80, " ");
    }
  }
  // The rows as text, trailing blanks and empty rows at the bottom dropped.
  std::vector<std::string> rows() const {
    std::vector<std::string> text;
    for (const auto& cellRow : cells) {
      std::string line;
      for (const std::string& cell : cellRow) line += cell;
      line.erase(line.find_last_not_of(' ') + 1);
      text.push_back(line);
    }
    while (!text.empty() && text.back().empty()) text.pop_back();
    return text;
  }

  std::vector<std::vector<std::string>> cells{25};
  int row = 0, column = 0;
  std::vector<std::string> images;
};

// True when a row of the terminal, as the output leaves it, holds `text`.
bool shows(const std::string& output, const std::string& text) {
  for (const std::string& row : Replay(output).rows()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool hasBraille(const std::vector<std::string>& rows) {
  for (const std::string& r : rows) {
    if (r.find("\xe2\xa0") != std::string::npos || r.find("\xe2\xa3") != std::string::npos) {
      return true;
    }
  }
  return false;
}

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
