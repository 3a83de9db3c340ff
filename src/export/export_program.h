// SPDX-License-Identifier: GPL-2.0-or-later
// travero-export: a survey file written by the program, in another format.
// Exit status 0 when every record was exported; 1 when the file was cut
// short or damaged (its complete records are exported and standard error
// says what was dropped); 2 when nothing was exported (a missing or
// unreadable file, an unknown format, a bad option), with one line on
// standard error: "travero-export: FILE: reason", or "travero-export:
// reason" where no file is involved (export_status.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "export/export_status.h"

namespace travero {

// `arguments` without the program's name; standard output is used for
// "-o -" (the default), --help and --version.
int runExport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The --help text.
std::string exportUsage();
// The --version text: the version, the copyright line and the licence.
std::string exportVersion();

}  // namespace travero
