// SPDX-License-Identifier: GPL-2.0-or-later
// Drives in memory for tests, with failures that can be injected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/drives.h"

namespace travero {

class MemoryDrives : public Drives {
 public:
  // Drive A: exists and is empty; add others with `files[drive]`.
  MemoryDrives();

  Status probe(const std::string& drive, const std::string& name) override;
  Status openFile(const std::string& drive, const std::string& name,
                  std::unique_ptr<ByteSource>& reader) override;
  Status create(const std::string& drive, const std::string& name,
                std::unique_ptr<FileWriter>& writer) override;
  Status list(const std::string& drive, const std::string& pattern, FileListing& listing) override;
  std::vector<RescuePlace> rescuePlaces() const override;

  // Drive (upper-cased prefix, "A:") -> file name -> contents. A drive
  // missing here is not ready.
  std::map<std::string, std::map<std::string, std::string>> files;
  std::set<std::string> writeProtected;  // drives whose files cannot be created
  // Per drive: the bytes a file may hold before writing fails as a full disk.
  std::map<std::string, size_t> spaceLeft;
  // When not empty, reading fails with this reason once readFailureAfter
  // bytes of a file have been read.
  std::string readFailure;
  size_t readFailureAfter = 0;
  // The most bytes one read gives: few, so that every test that reads a
  // file crosses the reader's buffer boundaries again and again.
  size_t readPiece = 5;
  uint64_t freeBytes = 362496;
  // The rescue places, each a drive of `files` (or not ready when missing).
  std::vector<RescuePlace> places;
  // Files that another program makes while one of the same name is being
  // written (created and not yet committed): name -> contents.
  std::map<std::string, std::string> madeMeanwhile;
};

// Opens a file of `drives` and reads every byte of it into `contents`.
Status readWholeFile(Drives& drives, const std::string& drive, const std::string& name,
                     std::string& contents);

}  // namespace travero
