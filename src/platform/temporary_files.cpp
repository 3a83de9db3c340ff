// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/temporary_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iterator>

namespace travero {

namespace {

struct NotedFile {
  volatile sig_atomic_t inUse = 0;  // set only once `path` is whole
  char path[PATH_MAX] = {};
};

// Static because a signal handler reaches nothing else. More than one save
// at a time never happens today; a few slots cost nothing.
NotedFile noted[4];

}  // namespace

int noteTemporaryFile(const std::string& path) {
  if (path.empty() || path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < static_cast<int>(std::size(noted)); ++i) {
    NotedFile& slot = noted[i];
    if (slot.inUse) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the path before the mark
    slot.inUse = 1;
    return i;
  }
  return -1;
}

void forgetTemporaryFile(int ticket) {
  if (ticket >= 0 && ticket < static_cast<int>(std::size(noted))) noted[ticket].inUse = 0;
}

void removeTemporaryFiles() {
  for (NotedFile& slot : noted) {
    if (!slot.inUse) continue;
    unlink(slot.path);
    slot.inUse = 0;
  }
}

}  // namespace travero
