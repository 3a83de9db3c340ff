// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/descriptor_writes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "platform/signals.h"

namespace travero {
namespace {

bool nonBlocking(int fd) {
  return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0;
}

// What a pipe holds now, read without waiting.
std::string drain(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  std::string got;
  char chunk[65536];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
    got.append(chunk, static_cast<size_t>(n));
  fcntl(fd, F_SETFL, flags);
  return got;
}

// A pipe's twin is a descriptor of its own in non-blocking mode, and the
// pipe's own stays as it was; a plain file has none.
TEST(DescriptorWrites, APipeGetsANonBlockingTwinAndAPlainFileNone) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int twin = nonBlockingTwin(fds[1]);
  EXPECT_NE(twin, fds[1]);
  EXPECT_TRUE(nonBlocking(twin));
  EXPECT_FALSE(nonBlocking(fds[1]));
  ASSERT_TRUE(writeAll(twin, "through the twin"));
  EXPECT_EQ(drain(fds[0]), "through the twin");
  close(twin);
  close(fds[0]);
  close(fds[1]);

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(nonBlockingTwin(fileno(file)), fileno(file));
  std::fclose(file);
}

TEST(DescriptorWrites, TheStreamBufferWritesAtEachFlush) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    DescriptorBuffer buffer(fds[1]);
    std::ostream out(&buffer);
    out << "one line\n";
    EXPECT_EQ(drain(fds[0]), "");  // held until a flush
    out << 'x' << std::flush;
    EXPECT_EQ(drain(fds[0]), "one line\nx");
    out << "the rest";
  }
  EXPECT_EQ(drain(fds[0]), "the rest");  // the buffer's end flushes it
  close(fds[0]);
  close(fds[1]);
}

// In a child of its own, since the handlers belong to the process: a pipe
// whose reader reads nothing more, a write waiting for it, and a stop sent
// to the waiting thread. Exits 0 when every write behaved.
void stopWhileAWriteWaits(bool throughTheTwin) {
  installSignalHandlers();
  int fds[2];
  if (pipe(fds) != 0) std::exit(10);
  const int fd = throughTheTwin ? nonBlockingTwin(fds[1]) : fds[1];
  const pthread_t writer = pthread_self();
  std::thread stopper([writer] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pthread_kill(writer, SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread): only noted
  });
  int error = 0;
  const bool written = writeAll(fd, std::string(1 << 20, 'x'), error);  // more than a pipe holds
  stopper.join();
  if (written || error != EINTR) std::exit(1);
  // After the stop, with room again: a non-blocking descriptor takes what
  // fits at once, a blocking one nothing.
  drain(fds[0]);
  const bool afterwards = writeAll(fd, "after");
  if (afterwards != throughTheTwin) std::exit(2);
  if (drain(fds[0]) != (throughTheTwin ? "after" : "")) std::exit(3);
  std::exit(0);
}

TEST(DescriptorWrites, AStopEndsAWriteThatWaitsForItsReader) {
  for (bool throughTheTwin : {true, false}) {
    EXPECT_EXIT(stopWhileAWriteWaits(throughTheTwin), ::testing::ExitedWithCode(0), "")
        << throughTheTwin;
  }
}

// The system call a thread of this process is in: its number, or -1 while
// it runs.
long systemCallOf(pid_t thread) {
  std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
  std::string first;
  in >> first;
  return first.empty() || first == "running" ? -1 : std::stol(first);
}

// A pipe that is full and never read: the write of a blocking descriptor
// waits in the poll, where a stop cannot be missed, and never inside a
// write() (which a stop that came just before it would leave waiting).
// Exits 0 when so, and the stop then ends the write.
void waitForAFullPipe() {
  installSignalHandlers();
  int fds[2];
  if (pipe(fds) != 0) std::exit(10);
  std::atomic<pid_t> writer = 0;
  std::atomic<pthread_t> writerThread{};
  int error = 0;
  std::thread writing([&] {
    writerThread = pthread_self();
    writer = gettid();
    if (writeAll(fds[1], std::string(1 << 20, 'x'), error)) std::exit(11);
  });
  long call = -1;
  for (int i = 0; i < 500 && (writer == 0 || (call = systemCallOf(writer)) <= 0); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Settled: the pipe full, the writer waiting where it stays.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  call = systemCallOf(writer);
  pthread_kill(writerThread, SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread): only noted
  writing.join();
  if (call == SYS_write) std::exit(1);
  if (call < 0) std::exit(2);
  std::exit(error == EINTR ? 0 : 3);
}

TEST(DescriptorWrites, ABlockingWriteWaitsOnlyWhereAStopEndsTheWait) {
  EXPECT_EXIT(waitForAFullPipe(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace travero
