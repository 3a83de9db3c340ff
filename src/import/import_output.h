// SPDX-License-Identifier: GPL-2.0-or-later
// Putting the survey file where the user asked: "-" is standard output; a
// regular file (or a new name) is written under a temporary name beside it
// and renamed over it only once complete (platform/replacing_file.h), so
// that a failure or a signal never leaves it half-written; a link is
// followed and its target replaced; a FIFO or a device is written straight
// through. The exporter's -o follows the same rules: these are the one
// place to switch to its shared writer once there is one both may use.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace travero {

// A file the output must never replace, and what it is to the user.
struct ProtectedInput {
  std::string path;
  std::string what;  // "field book", "settings file"
};

// Ok, or the failure when `path` is one of `inputs` (the same file through
// any path or link): it would be lost.
Status refuseInputAsOutput(const std::string& path, const std::vector<ProtectedInput>& inputs);

// Writes `contents` to `path`; ok, or the reason in words.
Status writeSurveyOutput(const std::string& path, std::string_view contents,
                         std::ostream& standardOutput);

}  // namespace travero
