// SPDX-License-Identifier: GPL-2.0-or-later
// Saving the survey: the W command and the dialogue T runs before it
// empties the table.
#pragma once

#include "core/program_state.h"
#include "datafile/file_name.h"
#include "platform/platform.h"

namespace travero {

inline constexpr std::string_view kWriteProtectMessage =
    "If you really want it on this disk then you'll have to remove the write protect.";

// Shows the defaults, asks for the file's name, takes it apart with
// dataFileNamed, asks whether to overwrite a file that exists (only "Y"
// goes on) and writes it. A file of the name that another program makes
// while this one writes is never replaced unasked: the question comes then,
// after the title line. A drive that is not ready, a write-protected disk
// and any other disk failure are reported; the table and settings are never
// changed. True only when the file was written.
bool saveDialogue(ProgramState& state, Platform& platform);

// Writes the whole survey to `file`, replacing a file of that name only once
// every byte is written. Prints the program's one-line description while
// writing, nothing more on success; a failure is reported. True when the
// file was written.
bool writeSurveyFile(ProgramState& state, Platform& platform, const DataFileName& file);

// W at the menu.
void writeFileCommand(ProgramState& state, Platform& platform);

}  // namespace travero
