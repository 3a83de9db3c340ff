// Putting the finished document where the user asked. A file is written
// under a temporary name in its own directory, flushed to the disk and then
// renamed over OUT, so that a failure never leaves OUT half-written (nor an
// old OUT damaged). "-" is standard output. The temporary file is known to
// the fatal-signal handlers (platform/temporary_files.h), which remove it
// when an interrupt, hang-up or termination ends the exporter: OUT stays as
// it was.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace travero {

// Ok, or the reason in words (for "travero-export: OUT: reason").
Status writeOutput(const std::string& path, std::string_view contents,
                   std::ostream& standardOutput);

}  // namespace travero
