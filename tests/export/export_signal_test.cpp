// The real exporter, spawned, meeting signals while it writes a large -o
// OUT: the temporary file beside OUT never stays behind, and OUT is either
// not there or whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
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

constexpr int kStations = 60000;

pid_t spawnExport(const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {TRAVERO_EXPORT_BINARY};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

TEST(ExportSignals, AnInterruptOrTerminationDuringTheWriteLeavesNoTemporaryFile) {
  TemporaryDirectory dir;
  std::vector<StationRecord> records = {testing::assigned("s0", 0, 0)};
  for (int i = 1; i < kStations; ++i) {
    records.push_back(testing::shot(testing::numbered("s", i), testing::numbered("s", i - 1),
                                    static_cast<float>(i % 360), 10, 1, static_cast<float>(i),
                                    static_cast<float>(i), "a remark"));
  }
  dir.write("big.TRV", testing::surveyText(records));
  const std::string out = dir.file("big.dxf");
  const std::vector<std::string> arguments = {"-o", out, dir.file("big.TRV")};

  // An uninterrupted run, for the whole file to compare with.
  pid_t pid = spawnExport(arguments);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(waitFor(pid), 0);
  const std::string whole = dir.read("big.dxf");
  ASSERT_GT(whole.size(), size_t{6} << 20);

  int killedWhileWriting = 0;
  for (int round = 0; round < 8; ++round) {
    const int signo = round % 2 == 0 ? SIGINT : SIGTERM;
    std::remove(out.c_str());
    // The signal goes as soon as the temporary file is made, or a little later.
    int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
    pid = spawnExport(arguments);
    ASSERT_GT(pid, 0);
    alignas(inotify_event) char events[4096];
    ASSERT_GT(read(watch, events, sizeof events), 0);
    close(watch);
    std::this_thread::sleep_for(std::chrono::milliseconds(round / 2));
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
      killedWhileWriting += temporaryThere ? 1 : 0;
    } else {
      EXPECT_EQ(left, (std::vector<std::string>{"big.TRV", "big.dxf"})) << round;
      EXPECT_EQ(dir.read("big.dxf"), whole) << round;
    }
  }
  // Most signals must have met the write, or the test showed nothing.
  EXPECT_GE(killedWhileWriting, 4);
}

}  // namespace
}  // namespace travero
