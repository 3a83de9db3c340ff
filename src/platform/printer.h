// SPDX-License-Identifier: GPL-2.0-or-later
// The printer: one byte stream that both the text listings and the raw
// bit-image dump go to, bytes unchanged. Abstract so tests can keep what was
// printed in memory.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/status.h"

namespace travero {

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends bytes as they are; a kDeviceFault status when the printer cannot
  // be opened or written.
  virtual Status send(std::string_view bytes) = 0;
};

// The printer named by TRAVERO_PRINTER (a device or a file), or the file
// PRINTER.PRN in the current directory; opened for appending when first used.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;
  Status send(std::string_view bytes) override;

  // The path from the environment, or the default.
  static std::string configuredPath();

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace travero
