// Writing every byte to a file descriptor: write() may take part of them,
// or be interrupted by a signal, and is called again until all are written.
#pragma once

#include <string_view>

namespace travero {

// True when every byte was written. Otherwise `error` is the errno of the
// failed write (EIO for one that wrote nothing), and an unknown part of
// `bytes` was written.
bool writeAll(int fd, std::string_view bytes, int& error);

// The same where only success counts (a terminal that went away shows
// nothing more, whatever the reason).
bool writeAll(int fd, std::string_view bytes);

}  // namespace travero
