// SPDX-License-Identifier: GPL-2.0-or-later
// Diagnostics for tests, as a batch tool keeps them: the lines in order,
// each behind the bells that came before it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/diagnostics.h"

namespace travero {

class MemoryDiagnostics : public Diagnostics {
 public:
  void bell() override { bells_ += '\a'; }
  void printLine(std::string_view line) override {
    lines.push_back(bells_ + std::string(line));
    bells_.clear();
  }
  std::vector<std::string> lines;

 private:
  std::string bells_;
};

}  // namespace travero
