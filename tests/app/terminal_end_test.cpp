// The real program at a pseudo-terminal of the test's own, as the terminal
// goes: one that stops reading what it is sent while the program is told
// to stop, and one whose window is closed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "survey_file/survey_reader.h"

namespace travero {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Start-up past its questions and station st0 at 1, 2: back at the menu.
const std::string kOneStation = "xnBAnst0\r1\r2\r\r";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The system call `pid` is blocked in, by number (0 read); -1 while it
// runs or cannot be looked at.
int blockedIn(pid_t pid) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  int number = -1;
  return call >> number ? number : -1;
}

class TerminalEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "travero-terminal-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
    fs::remove_all(dir);
  }

  // The program at the replica side, in `dir`, its errors to a file; with
  // SIGHUP ignored when `ignoreHangUp` (as nohup starts it), so that only
  // what the terminal itself does tells it the terminal went away.
  void start(bool ignoreHangUp = false) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (char** e = environ; *e != nullptr;) {
        const std::string entry = *e;
        if (entry.rfind("TRAVERO_", 0) == 0) {
          unsetenv(entry.substr(0, entry.find('=')).c_str());
        } else {
          ++e;
        }
      }
      setenv("TERM", "xterm-256color", 1);
      if (chdir(dir.c_str()) != 0) _exit(120);
      const int errors = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(errors, STDERR_FILENO);
      if (ignoreHangUp) signal(SIGHUP, SIG_IGN);
      execl(TRAVERO_BINARY, TRAVERO_BINARY, static_cast<char*>(nullptr));
      _exit(121);
    }
  }
  void type(const std::string& keys) {
    ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Types kOneStation, reading what the program shows, until it has taken
  // every key and waits for the next (at the menu); false after 20 s.
  bool assignOneStation() {
    type(kOneStation);
    const int replica = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    bool waiting = false;
    while (!waiting && Clock::now() < deadline) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 10) > 0) {
        char chunk[4096];
        if (read(master, chunk, sizeof chunk) <= 0) break;
      }
      int typedAhead = -1;
      waiting =
          ioctl(replica, FIONREAD, &typedAhead) == 0 && typedAhead == 0 && blockedIn(pid) == 0;
    }
    close(replica);
    return waiting;
  }
  // The wait status, or -1 when the program did not end within 20 seconds
  // (it is killed then).
  int finish() {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = -1;
    return status;
  }
  // The stations of the rescue file, -1 when there is none.
  long rescued() const {
    if (!fs::exists(dir / "RESCUE.TRV")) return -1;
    return static_cast<long>(parseSurveyFile(readAll(dir / "RESCUE.TRV")).records.size());
  }

  fs::path dir;
  pid_t pid = -1;
  int master = -1;
};

// The terminal takes nothing more, and the program waits to write to it
// (each H redraws the scrolling menu); a stop ends that wait: the survey is
// rescued and the program ends at once.
TEST_F(TerminalEndTest, AStopWhileTheTerminalTakesNothingRescuesAtOnce) {
  for (int signo : {SIGTERM, SIGHUP, SIGQUIT}) {
    start();
    ASSERT_TRUE(assignOneStation()) << signo;
    std::string notices;
    for (int i = 0; i < 200; ++i) notices += "HP";  // and read no more
    type(notices);
    // Blocked, and not in a read of the keys: waiting to write.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (blockedIn(pid) <= 0 && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(blockedIn(pid), 0) << "the program never waited to write";
    kill(pid, signo);
    EXPECT_EQ(finish(), (128 + signo) << 8) << signo;
    EXPECT_EQ(rescued(), 1) << signo;
    EXPECT_NE(readAll(dir / "stderr").find("1 station saved in A:RESCUE.TRV"), std::string::npos)
        << signo;
    close(master);
    master = -1;
    fs::remove(dir / "RESCUE.TRV");
  }
}

// The terminal's window is closed: the keys end, and that is a hang-up,
// whether or not the signal of it reaches the program.
TEST_F(TerminalEndTest, AClosedTerminalIsAHangUp) {
  for (bool ignoreHangUp : {true, false}) {
    start(ignoreHangUp);
    ASSERT_TRUE(assignOneStation()) << ignoreHangUp;
    close(master);
    master = -1;
    EXPECT_EQ(finish(), (128 + SIGHUP) << 8) << ignoreHangUp;
    EXPECT_EQ(rescued(), 1) << ignoreHangUp;
    EXPECT_EQ(readAll(dir / "stderr").substr(0, 17), "travero: hang-up\n") << ignoreHangUp;
    fs::remove(dir / "RESCUE.TRV");
  }
}

}  // namespace
}  // namespace travero
