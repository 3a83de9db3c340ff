// SPDX-License-Identifier: GPL-2.0-or-later
// What the program calls itself: the title line at start-up, the line shown
// while a survey file is written, the identification a file carries, and
// what --version and --help say of the copyright, the licence and where
// reports of faults go.
#pragma once

#include <string_view>

namespace travero {

// The version, set once in CMakeLists.txt.
inline constexpr std::string_view kProgramVersion = TRAVERO_VERSION;

// The one-line description of the program.
inline constexpr std::string_view kProgramTitle = "TRAVERO1 - preliminary land survey reduction";

// The copyright line and the licence, as docs/copyright and COPYING give them.
inline constexpr std::string_view kCopyrightLine =
    "Copyright (C) 2026 the TRAVERO project and its contributors.";
inline constexpr std::string_view kLicenceNotice =
    "License GPLv2+: GNU GPL version 2 or later\n"
    "<https://gnu.org/licenses/old-licenses/gpl-2.0.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Where reports of faults go: the TRAVERO_BUG_REPORT setting of the build,
// empty when whoever built this copy named no address.
inline constexpr std::string_view kBugReportAddress = TRAVERO_BUG_REPORT;

}  // namespace travero
