// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/temporary_files.h"
#include "platform/terminal_session.h"

namespace travero {
namespace {

namespace fs = std::filesystem;

class SignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "travero-signals-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(SignalsTest, NotedTemporaryFilesAreRemovedAndForgottenOnesKept) {
  const std::string kept = (dir / "kept").string();
  const std::string noted = (dir / "noted").string();
  std::ofstream(kept) << "k";
  std::ofstream(noted) << "n";
  const int forgotten = noteTemporaryFile(kept);
  ASSERT_GE(forgotten, 0);
  forgetTemporaryFile(forgotten);
  ASSERT_GE(noteTemporaryFile(noted), 0);
  removeTemporaryFiles();
  EXPECT_EQ(entries(), std::vector<std::string>{"kept"});
  // Removed files are forgotten too: a file of that name made later stays.
  std::ofstream(noted) << "again";
  removeTemporaryFiles();
  EXPECT_EQ(entries(), (std::vector<std::string>{"kept", "noted"}));
  // A full table, or a path too long, only means the file is not noted.
  std::vector<int> tickets;
  for (int ticket; (ticket = noteTemporaryFile(kept)) >= 0;) tickets.push_back(ticket);
  EXPECT_FALSE(tickets.empty());
  for (int ticket : tickets) forgetTemporaryFile(ticket);
  EXPECT_EQ(noteTemporaryFile(std::string(5000, 'x')), -1);
  forgetTemporaryFile(-1);
  removeTemporaryFiles();
  EXPECT_EQ(entries(), (std::vector<std::string>{"kept", "noted"}));
}

// How the child below fails on its own, told apart from a death by the signal.
constexpr int kCreateFailed = 2;
constexpr int kWriteFailed = 3;
constexpr int kOutlivedSignal = 4;

// In a child of its own (the handlers belong to the process): starts a save
// on `dir` and writes past the writer's buffer, so that the temporary file
// is on disk. The save goes on while the writer lives.
std::unique_ptr<FileWriter> startSaving(const std::string& dir,
                                        SignalPolicy policy = SignalPolicy::kInteractive) {
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  installSignalHandlers(policy);
  RealDrives drives({{'A', dir}});
  std::unique_ptr<FileWriter> writer;
  if (!drives.create("A:", "SURVEY.TRV", writer).ok()) std::exit(kCreateFailed);
  if (!writer->write(std::string(3 << 20, 'x')).ok()) std::exit(kWriteFailed);
  return writer;
}

// A save started, then `signo`.
void dieWhileSaving(const std::string& dir, int signo,
                    SignalPolicy policy = SignalPolicy::kInteractive) {
  std::unique_ptr<FileWriter> writer = startSaving(dir, policy);
  if (signo == SIGSEGV) {
    // A true fault, not one sent; on a page no sanitizer checks beforehand.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
  }
  raise(signo);
  std::exit(kOutlivedSignal);  // not reached for a fatal signal
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Under a sanitizer its handler of a fault reports it and exits instead;
// without one only the death by the signal itself will do.
bool killedBy(int signo, int status) {
  if (WIFSIGNALED(status)) return WTERMSIG(status) == signo;
  if (!kSanitized || signo != SIGSEGV || !WIFEXITED(status)) return false;
  const int code = WEXITSTATUS(status);
  return code != 0 && code != kCreateFailed && code != kWriteFailed && code != kOutlivedSignal;
}

TEST_F(SignalsTest, AFatalSignalLeavesNoTemporaryFileAndStillKills) {
  for (int signo : {SIGALRM, SIGUSR1, SIGABRT, SIGSEGV}) {
    EXPECT_EXIT(
        dieWhileSaving(dir.string(), signo),
        [signo](int status) { return killedBy(signo, status); }, "")
        << strsignal(signo);
    EXPECT_TRUE(entries().empty()) << strsignal(signo);
  }
}

// A broken pipe or a file past its size limit is a failed write, which the
// program reports, not a death: the save goes on to its end.
TEST_F(SignalsTest, BrokenPipesAndFullFilesAreNoSignalsToDieOf) {
  for (int signo : {SIGPIPE, SIGXFSZ}) {
    EXPECT_EXIT(dieWhileSaving(dir.string(), signo), ::testing::ExitedWithCode(kOutlivedSignal), "")
        << strsignal(signo);
  }
}

// A batch tool has no table to save: a stop signal or a broken pipe ends it
// as a fatal signal does, the temporary file removed; a file past its size
// limit is still a failed write.
TEST_F(SignalsTest, ABatchToolDiesOfStopSignalsAndBrokenPipes) {
  for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE}) {
    EXPECT_EXIT(dieWhileSaving(dir.string(), signo, SignalPolicy::kBatch),
                ::testing::KilledBySignal(signo), "")
        << strsignal(signo);
    EXPECT_TRUE(entries().empty()) << strsignal(signo);
  }
  EXPECT_EXIT(dieWhileSaving(dir.string(), SIGXFSZ, SignalPolicy::kBatch),
              ::testing::ExitedWithCode(kOutlivedSignal), "");
}

[[noreturn]] void thrower() {
  throw std::runtime_error("nobody catches this");
}

void escapes() noexcept {  // NOLINT(bugprone-exception-escape): what is tested
  thrower();
}

void throwWhileSaving(const std::string& dir) {
  std::unique_ptr<FileWriter> writer = startSaving(dir);
  escapes();
}

TEST_F(SignalsTest, AnUncaughtExceptionLeavesNoTemporaryFile) {
  EXPECT_EXIT(throwWhileSaving(dir.string()), ::testing::KilledBySignal(SIGABRT),
              "nobody catches this");
  EXPECT_TRUE(entries().empty());
}

// The stop signals are noted, the latest kept, and the process goes on.
void noteStops() {
  installSignalHandlers();
  installSignalHandlers();  // a second time changes nothing
  if (stopSignal() != 0) std::exit(1);
  int code = 2;
  for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    raise(signo);
    if (stopSignal() != signo) std::exit(code);
    ++code;
  }
  std::exit(0);
}

// A signal ignored on entry (nohup, a job in the background) stays ignored.
void keepIgnored() {
  signal(SIGHUP, SIG_IGN);
  signal(SIGINT, SIG_IGN);
  installSignalHandlers();
  raise(SIGHUP);
  raise(SIGINT);
  std::exit(stopSignal() == 0 ? 0 : 1);
}

TEST(Signals, StopSignalsAreOnlyNoted) {
  EXPECT_EXIT(noteStops(), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(keepIgnored(), ::testing::ExitedWithCode(0), "");
}

// A terminal of our own: the child takes it as its terminal session's and
// dies of `signo`; the parent then reads the modes and what was written.
struct Pty {
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    replica = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (replica >= 0) close(replica);
    if (master >= 0) close(master);
  }
  std::string drain() const {
    std::string out;
    char chunk[256];
    fcntl(master, F_SETFL, O_NONBLOCK);
    for (ssize_t got; (got = read(master, chunk, sizeof chunk)) > 0;) out.append(chunk, got);
    return out;
  }
  int master = -1;
  int replica = -1;
};

void dieAtTheTerminal(int fd, int signo) {
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  installSignalHandlers();
  TerminalSession session(fd, fd);
  termios mode{};
  tcgetattr(fd, &mode);
  if ((mode.c_lflag & (ICANON | ECHO)) != 0) std::exit(1);  // not raw: nothing to show
  const char noWrap[] = "\x1b[?7l";
  if (write(fd, noWrap, sizeof noWrap - 1) < 0) std::exit(2);
  if (signo == 0) escapes();
  raise(signo);
  std::exit(3);
}

TEST(Signals, AFatalSignalOrAnUncaughtExceptionGivesTheTerminalBack) {
  for (int signo : {SIGUSR1, SIGALRM, SIGABRT, 0}) {
    Pty pty;
    ASSERT_GE(pty.replica, 0);
    const int dies = signo == 0 ? SIGABRT : signo;  // std::terminate aborts
    EXPECT_EXIT(dieAtTheTerminal(pty.replica, signo), ::testing::KilledBySignal(dies), "") << signo;
    termios mode{};
    ASSERT_EQ(tcgetattr(pty.replica, &mode), 0);
    EXPECT_NE(mode.c_lflag & ICANON, 0u) << signo;
    EXPECT_NE(mode.c_lflag & ECHO, 0u) << signo;
    const std::string shown = pty.drain();
    // Wrapping back on, the terminal's own cursor shape, after the program's.
    const size_t off = shown.find("\x1b[?7l");
    const size_t on = shown.find("\x1b[?7h\x1b[0 q");
    EXPECT_NE(off, std::string::npos) << signo;
    EXPECT_NE(on, std::string::npos) << signo;
    EXPECT_GT(on, off) << signo;
  }
}

}  // namespace
}  // namespace travero
