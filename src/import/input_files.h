// SPDX-License-Identifier: GPL-2.0-or-later
// Reading what the importer is given: the field book, and the survey file
// whose settings it takes (--settings).
#pragma once

#include <string>

#include "platform/status.h"
#include "survey_file/survey_format.h"

namespace travero {

// Every byte of the file at `path`: any readable file but a directory (a
// pipe, as from <(...), will do). A failure is in words.
Status readWholeFile(const std::string& path, std::string& text);

// The prefix and the settings that the survey file at `path` stores. A file
// that does not begin with the title line the program writes, or that ends
// inside its header, is no survey file: a failure that says so.
Status readSettingsFile(const std::string& path, SurveyHeader& header);

}  // namespace travero
