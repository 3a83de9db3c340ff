// SPDX-License-Identifier: GPL-2.0-or-later
// A printer for tests: what was printed is kept in memory; `fault` makes
// every send fail.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer.h"

namespace travero {

class MemoryPrinter : public Printer {
 public:
  Status send(std::string_view bytes) override {
    if (fault) return {StatusKind::kDeviceFault, "the printer is not ready"};
    printed.append(bytes);
    return {};
  }
  std::string printed;
  bool fault = false;
};

}  // namespace travero
