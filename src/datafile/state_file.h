// SPDX-License-Identifier: GPL-2.0-or-later
// The program's state as a survey file, and a file's header back into the
// state: the bridge between ProgramState and the survey-file library.
#pragma once

#include <functional>
#include <string>

#include "core/program_state.h"
#include "platform/drives.h"
#include "platform/status.h"
#include "survey_file/survey_format.h"

namespace travero {

// The prefix and the settings a file's header carries.
SurveyHeader headerOf(const ProgramState& state);
// Takes the header's prefix and settings over; nothing else changes.
void applyHeader(SurveyHeader header, ProgramState& state);

// The state's header and rows in use saved as `file` on `drive`, as
// saveSurveyFile of survey_format.h saves them.
Status saveSurveyFile(const ProgramState& state, Drives& drives, const std::string& drive,
                      const std::string& file, const std::function<void()>& titled = {},
                      const std::function<bool()>& mayReplace = {});
// The whole file of the state, as one text.
std::string surveyFileText(const ProgramState& state);

}  // namespace travero
