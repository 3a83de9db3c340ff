// SPDX-License-Identifier: GPL-2.0-or-later
// Where a routine that asks nothing tells what it met in its input (a
// reading it cannot use, say): the console in the program; a batch tool
// supplies its own, and keeps the lines with the record they came from.
#pragma once

#include <string_view>

#include "platform/console.h"

namespace travero {

class Diagnostics {
 public:
  virtual void bell() = 0;
  // One whole line.
  virtual void printLine(std::string_view line) = 0;

 protected:
  ~Diagnostics() = default;
};

// The program's diagnostics: the console's bell and lines.
class ConsoleDiagnostics final : public Diagnostics {
 public:
  explicit ConsoleDiagnostics(Console& console) : console_(console) {}
  void bell() override { console_.bell(); }
  void printLine(std::string_view line) override { console_.printLine(line); }

 private:
  Console& console_;
};

// Diagnostics that go nowhere: for a reading already judged, whose lines
// were told before or need not be.
class SilentDiagnostics final : public Diagnostics {
 public:
  void bell() override {}
  void printLine(std::string_view) override {}
};

}  // namespace travero
