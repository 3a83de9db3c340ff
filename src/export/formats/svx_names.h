// SPDX-License-Identifier: GPL-2.0-or-later
// Station names for Survex data, which allow only letters, digits, "_" and
// "-" (and are case-sensitive under *case preserve). A name that is valid
// stays as it is; in any other, each byte that is not allowed becomes "_"
// and two hex digits. A second station of a name already used (a repeated
// name, or one whose made-up name is taken) gets "_2", "_3", ... added, so
// that every row has a name of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/export_survey.h"

namespace travero {

// One name a record of the survey, in table order.
std::vector<std::string> svxStationNames(const ExportSurvey& survey);

// Text for a comment, on one line: control characters become U+FFFD.
std::string svxCommentText(std::string_view utf8);

}  // namespace travero
