// SPDX-License-Identifier: GPL-2.0-or-later
// The one way a failure is told on the console where the program has no
// words of its own for it.
#pragma once

#include <string_view>

#include "platform/console.h"
#include "platform/status.h"

namespace travero {

// A device fault: the bell and "Device fault 25: <message>." Anything else:
// "Can't <action>: <message>" (the message "disk failure" when empty), e.g. "Can't write
// A:survey.TRV: No space left on device". Nothing when `status` is ok.
void reportStatus(Console& console, std::string_view action, const Status& status);

}  // namespace travero
