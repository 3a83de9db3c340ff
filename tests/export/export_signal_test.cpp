// SPDX-License-Identifier: GPL-2.0-or-later
// The real exporter, spawned, meeting signals while it writes a large -o
// OUT: the temporary file beside OUT never stays behind, and OUT is either
// not there or whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "export_fixture.h"

extern char** environ;

namespace travero {
namespace {

using testing::TemporaryDirectory;

// Enough stations that writing their DXF to a file (over 10 MiB, some tens of
// milliseconds before the rename) gives a signal time to meet it; few enough
// that the exports (five or so, more on a loaded machine) stay inside the
// test's time with the sanitizers.
constexpr int kStations = 20000;
// Enough for a pipe's buffer many times over; few enough that the filter test
// stays quick on a loaded machine.
constexpr int kFilterStations = 3000;

// The exporter with `arguments`, its standard output on `output` (-1: the
// test's own).
pid_t spawnExport(const std::vector<std::string>& arguments, int output = -1) {
  std::vector<std::string> all = {TRAVERO_EXPORT_BINARY};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  // A broken pipe as by default, whatever the test's own parent left.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipeDefault;
  sigemptyset(&pipeDefault);
  sigaddset(&pipeDefault, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &pipeDefault);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// The wait status, or -1 when the exporter had not ended within 60 seconds
// (it is then killed). Only a hang takes that long, even on a busy machine.
int waitWithin(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitFor(pid);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status;
}

// big.TRV: a traverse of `stations`, whose export takes megabytes.
void writeBigSurvey(TemporaryDirectory& dir, int stations) {
  std::vector<StationRecord> records = {testing::assigned("s0", 0, 0)};
  for (int i = 1; i < stations; ++i) {
    records.push_back(testing::shot(testing::numbered("s", i), testing::numbered("s", i - 1),
                                    static_cast<float>(i % 360), 10, 1, static_cast<float>(i),
                                    static_cast<float>(i), "a remark"));
  }
  dir.write("big.TRV", testing::surveyText(records));
}

TEST(ExportSignals, AnInterruptOrTerminationDuringTheWriteLeavesNoTemporaryFile) {
  TemporaryDirectory dir;
  writeBigSurvey(dir, kStations);
  const std::string out = dir.file("big.dxf");
  const std::vector<std::string> arguments = {"-o", out, dir.file("big.TRV")};

  // An uninterrupted run, for the whole file to compare with.
  pid_t pid = spawnExport(arguments);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(waitFor(pid), 0);
  const std::string whole = dir.read("big.dxf");
  ASSERT_GT(whole.size(), size_t{10} << 20);

  // Signals go until two of each kind met the write (the temporary file
  // there when it was sent, and gone after): on a loaded machine many an
  // export ends before its signal, so rounds go on rather than being
  // counted. Only a hang reaches the time bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int metTheWrite[2] = {0, 0};  // SIGINT, SIGTERM
  for (int round = 0; metTheWrite[0] < 2 || metTheWrite[1] < 2; ++round) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline)
        << "after " << round << " rounds only " << metTheWrite[0] << " interrupts and "
        << metTheWrite[1] << " terminations met the write";
    const int kind = metTheWrite[0] <= metTheWrite[1] ? 0 : 1;
    const int signo = kind == 0 ? SIGINT : SIGTERM;
    std::remove(out.c_str());
    // The signal goes as soon as the temporary file is made, or a little later.
    int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
    pid = spawnExport(arguments);
    ASSERT_GT(pid, 0);
    pollfd created{watch, POLLIN, 0};
    ASSERT_EQ(poll(&created, 1, 20'000), 1) << round << ": no temporary file was made";
    alignas(inotify_event) char events[4096];
    ASSERT_GT(read(watch, events, sizeof events), 0);
    close(watch);
    std::this_thread::sleep_for(std::chrono::milliseconds(round % 4));
    const bool temporaryThere = dir.names().size() == 2;
    kill(pid, signo);
    const int status = waitFor(pid);
    // It dies of the signal, or had ended already with OUT written.
    if (status != 0) {
      ASSERT_TRUE(WIFSIGNALED(status)) << round << ": status " << status;
      EXPECT_EQ(WTERMSIG(status), signo) << round;
    }
    const std::vector<std::string> left = dir.names();
    if (left.size() == 1 && status != 0) {
      EXPECT_EQ(left, std::vector<std::string>{"big.TRV"}) << round;
      metTheWrite[kind] += temporaryThere ? 1 : 0;
    } else {
      EXPECT_EQ(left, (std::vector<std::string>{"big.TRV", "big.dxf"})) << round;
      EXPECT_EQ(dir.read("big.dxf"), whole) << round;
    }
  }
}

// Written to standard output, the exporter is a filter: a termination ends
// it even while a reader that never reads holds the write up, and a reader
// that went away ends it as a broken pipe ends any filter.
TEST(ExportSignals, AFilterEndsOfATerminationOrABrokenPipe) {
  TemporaryDirectory dir;
  writeBigSurvey(dir, kFilterStations);
  const std::vector<std::string> arguments = {"--format", "dxf", dir.file("big.TRV")};

  int stuck[2];
  ASSERT_EQ(pipe(stuck), 0);
  pid_t pid = spawnExport(arguments, stuck[1]);
  ASSERT_GT(pid, 0);
  close(stuck[1]);
  // The pipe fills and the write waits: then the termination.
  for (int waited = 0; waited < 200; ++waited) {
    int queued = 0;
    if (ioctl(stuck[0], FIONREAD, &queued) == 0 && queued >= 65536) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGTERM);
  int status = waitWithin(pid);
  close(stuck[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);

  int gone[2];
  ASSERT_EQ(pipe(gone), 0);
  close(gone[0]);
  pid = spawnExport(arguments, gone[1]);
  ASSERT_GT(pid, 0);
  close(gone[1]);
  status = waitWithin(pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

}  // namespace
}  // namespace travero
