// SPDX-License-Identifier: GPL-2.0-or-later
// Bytes read in order, a piece at a time, so that a reader holds only a
// bounded buffer of a file however large the file is. A failure comes back
// as a Status, never as an exception.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace travero {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `room` bytes into `into`; `got` is how many. `got` is 0 only once
  // every byte has been read (or `room` is 0).
  virtual Status read(char* into, size_t room, size_t& got) = 0;
};

// A file read with read(2): opened from a path (and closed with the
// source), or an open descriptor that stays the caller's.
class FileSource : public ByteSource {
 public:
  // Opens the plain file at `path`. A missing file is kFileNotFound, a name
  // too long kBadName; a directory, a device or any other failure is
  // kFailed, in words.
  static Status open(const std::string& path, std::unique_ptr<FileSource>& source);
  // Reads `fd` from where it stands; `owned` closes it with the source.
  explicit FileSource(int fd, bool owned = false) : fd_(fd), owned_(owned) {}
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  Status read(char* into, size_t room, size_t& got) override;

 private:
  int fd_;
  bool owned_;
};

// Bytes held in memory, which must outlive the source.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
  Status read(char* into, size_t room, size_t& got) override;

 private:
  std::string_view rest_;
};

}  // namespace travero
