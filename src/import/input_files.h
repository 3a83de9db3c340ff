// SPDX-License-Identifier: GPL-2.0-or-later
// Reading what the importer is given: the field book, and the survey file
// whose settings it takes (--settings). Either may be a plain file or a
// pipe (as from <(...)); a directory or a device is refused, and neither is
// read further than it can be what it should: an input that never ends is
// refused, never read until memory runs out.
#pragma once

#include <cstddef>
#include <string>

#include "platform/status.h"
#include "survey_file/survey_format.h"

namespace travero {

// The largest field book read: far more than a book of the largest table's
// 32 767 rows holds.
inline constexpr size_t kLargestBook = size_t{256} << 20;  // 256 MiB

// Every byte of the field book at `path`. A book larger than kLargestBook
// is refused as soon as the reading passes it. A failure is in words.
Status readBookFile(const std::string& path, std::string& text);

// The prefix and the settings that the survey file at `path` stores, read
// from its header only. A file that does not begin with the title line the
// program writes, that ends inside its header, or whose header is longer
// than any survey file's, is no survey file: a failure that says so.
Status readSettingsFile(const std::string& path, SurveyHeader& header);

}  // namespace travero
