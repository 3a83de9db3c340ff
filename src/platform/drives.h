// SPDX-License-Identifier: GPL-2.0-or-later
// Drives and files. A drive is a two-character prefix such as "A:"; the
// file name on it is what follows. Failures come back as a Status whose kind
// the file commands word differently, never as exceptions.
//
// Names resolve alike for reading, the existence check and writing: the
// exact name first, else a file whose name differs only in case; a new file
// takes the name as given. A file is written to a temporary name beside the
// old one and renamed over it only once every byte is on disk, so a failed
// save never damages a file saved before; a file made new never takes the
// place of one that appeared meanwhile (FileWriter::commitNew).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"
#include "platform/status.h"

namespace travero {

// The files of a drive that match a pattern, and the drive's free space.
struct FileListing {
  std::string directory;           // the directory listed, as the user can find it
  std::vector<std::string> names;  // sorted, ignoring case
  uint64_t freeBytes = 0;
};

// True when `name` matches `pattern`: an empty pattern matches every name;
// otherwise the pattern is "*" and a tail the name must end with (case
// ignored).
bool matchesPattern(std::string_view name, std::string_view pattern);

// Case-blind order of names, as file systems with drive letters make it
// (sameIgnoringCase, in ascii.h, compares them).
bool lessIgnoringCase(const std::string& a, const std::string& b);
// The drive prefix as a key: its letter upper-cased ("a:" -> "A:").
std::string upperDrive(const std::string& drive);
// A name that cannot be a file in a drive's directory, or that no one
// should be handed: one holding a control character.
bool isBadName(const std::string& name);

// The name among `existing` that `typed` stands for: the exact one, else the
// first (in the given order) that differs only in case, else `typed`.
std::string resolveName(const std::vector<std::string>& existing, const std::string& typed);

// A file being written. Bytes go to a temporary file; commit() makes it the
// named file, replacing one of that name, and commitNew() only when no file
// of exactly that name is there by then (one whose name differs only in
// case is no obstacle: finding it beforehand is the caller's, see
// resolveName): otherwise kFileExists, and the writer stays as it was, so
// that commit() may still follow. Destroyed without a successful commit, it
// leaves no trace and the old file (if any) as it was.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // At most `bytes` more bytes are coming (a bound, not a promise): a file
  // on a disk may take the room for them at once, which makes the writes
  // cheaper, and gives back at commit what was not written. Only a hint:
  // without it, or where the file system cannot, the file is the same.
  virtual void reserve(size_t bytes) { (void)bytes; }
  virtual Status write(std::string_view bytes) = 0;
  virtual Status commit() = 0;
  virtual Status commitNew() = 0;
};

// A folder a rescue falls back on when drive A: cannot take it.
struct RescuePlace {
  std::string drive;   // its name for the calls of Drives; no typed drive is this
  std::string folder;  // the folder as it was given ($HOME, $TMPDIR or /tmp)
};

class Drives {
 public:
  virtual ~Drives() = default;
  // Whether the file exists: kOk when it does, kFileNotFound when not.
  virtual Status probe(const std::string& drive, const std::string& name) = 0;
  // Opens the file for reading; on kOk `reader` is set. The file is read a
  // piece at a time, never held whole.
  virtual Status openFile(const std::string& drive, const std::string& name,
                          std::unique_ptr<ByteSource>& reader) = 0;
  // Starts writing the file; on kOk `writer` is set.
  virtual Status create(const std::string& drive, const std::string& name,
                        std::unique_ptr<FileWriter>& writer) = 0;
  // The files of the drive whose names match `pattern` (see matchesPattern).
  virtual Status list(const std::string& drive, const std::string& pattern,
                      FileListing& listing) = 0;
  // Where a rescue goes, in order, when drive A: cannot take it; none by
  // default.
  virtual std::vector<RescuePlace> rescuePlaces() const { return {}; }
};

// Drives on the file system. Drive X: is the directory given for 'X' (upper
// case; other characters as they are); A: is the current directory unless
// given. Any other drive, or a directory that does not exist, is not ready.
// The rescue places are the home folder and then the temporary folder, as
// given; a file made in the temporary folder, which others can look into,
// is for its owner only (mode 0600).
class RealDrives : public Drives {
 public:
  explicit RealDrives(std::map<char, std::string> directories, std::string home = {},
                      std::string temporary = {});
  // The directories named by TRAVERO_DRIVE_X for each drive letter X; the
  // home folder $HOME; the temporary folder $TMPDIR, else /tmp.
  static RealDrives fromEnvironment();

  Status probe(const std::string& drive, const std::string& name) override;
  Status openFile(const std::string& drive, const std::string& name,
                  std::unique_ptr<ByteSource>& reader) override;
  Status create(const std::string& drive, const std::string& name,
                std::unique_ptr<FileWriter>& writer) override;
  Status list(const std::string& drive, const std::string& pattern, FileListing& listing) override;
  std::vector<RescuePlace> rescuePlaces() const override;

 private:
  // The drive's directory, or kDriveNotReady.
  Status directoryOf(const std::string& drive, std::string& directory) const;
  // The drive's directory and the path on disk of the typed name, or why not.
  Status pathOf(const std::string& drive, const std::string& name, std::string& directory,
                std::string& path) const;

  std::map<char, std::string> directories_;
  std::string home_;
  std::string temporary_;
};

}  // namespace travero
