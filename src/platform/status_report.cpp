// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/status_report.h"

#include <string>

namespace travero {

// Turns a failed Status into one console line, worded by its kind and not its code: kIncomplete
// also has code 25, yet takes the "Can't" form without the bell.
void reportStatus(Console& console, std::string_view action, const Status& status) {
  if (status.ok()) return;
  if (status.kind() == StatusKind::kDeviceFault) {
    console.bell();
    console.printLine("Device fault " + std::to_string(status.code()) + ": " + status.message() +
                      ".");
    return;
  }
  // Either branch makes a temporary string, which this reference keeps alive.
  const std::string& reason = status.message().empty() ? "disk failure" : status.message();
  console.printLine("Can't " + std::string(action) + ": " + reason);
}

}  // namespace travero
