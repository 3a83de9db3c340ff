// SPDX-License-Identifier: GPL-2.0-or-later
// Writing every byte to a file descriptor: write() may take part of them,
// or be interrupted by a signal, and is called again until all are written.
//
// A plain file takes its bytes at once. Anything else (a terminal, a pipe,
// a printer) may keep a write waiting for its reader, and no such wait may
// outlast a stop signal (signals.h): the write then gives up, so that the
// survey can be rescued at once. After the stop only writes that cannot
// block are made: to a descriptor in non-blocking mode, what it takes at
// once; to any other, nothing.
#pragma once

#include <streambuf>
#include <string>
#include <string_view>

namespace travero {

// True when every byte was written. Otherwise `error` is the errno of the
// failed write (EIO for one that wrote nothing, EINTR when a stop signal
// ended the wait), and an unknown part of `bytes` was written.
bool writeAll(int fd, std::string_view bytes, int& error);

// The same where only success counts (a terminal that went away shows
// nothing more, whatever the reason).
bool writeAll(int fd, std::string_view bytes);

// True for a terminal, a pipe or a socket: what says truly, when polled,
// whether it takes bytes now. (Some printer devices always say so.)
bool pollsHonestly(int fd);

// A descriptor of its own, in non-blocking mode, for the terminal or pipe
// `fd` writes to (see pollsHonestly): the same one opened again, so that
// the mode is not shared with the shell. `fd` itself for anything else (a
// plain file, opened again, would be written from its start), or when it
// cannot be opened again. The descriptor returned stays open for the rest
// of the process.
int nonBlockingTwin(int fd);

// A stream buffer that writes through writeAll, 64 KiB at a time and at
// each flush: what std::cout and std::cerr are for the program, without
// their waiting on a reader for ever.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) {}
  ~DescriptorBuffer() override { sync(); }
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  int fd_;
  std::string pending_;
};

}  // namespace travero
