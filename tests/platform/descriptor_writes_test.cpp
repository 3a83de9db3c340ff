// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/descriptor_writes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    pthread_kill(writer, SIGTERM);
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

}  // namespace
}  // namespace travero
