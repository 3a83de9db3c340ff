// SPDX-License-Identifier: GPL-2.0-or-later
// How the exporter fails: every step returns a Status, and the program's
// exit status follows from the last one in one place (exitStatusOf). A
// failure's message is its report line without the program's name: "FILE:
// reason", or the reason alone where no file is concerned.
//
//   ok           every record exported                       exit 0
//   kIncomplete  the survey file was cut short: its complete
//                records exported, the message says what was
//                dropped                                     exit 1
//   any other    nothing exported                            exit 2
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace travero {

inline constexpr int kExportOk = 0;
inline constexpr int kExportDamagedInput = 1;
inline constexpr int kExportFailed = 2;

// A failure in the exporter's own words.
Status exportFailure(std::string message);
// A failure the system words (strerror's text) as the exporter's lines word
// it, with its first letter made small: "no such file or directory".
Status systemFailure(int error);
Status systemFailure(const Status& failure);
// `failure` about `subject` (a file, or an option and its value): its
// message becomes "SUBJECT: message"; an empty subject changes nothing.
Status about(std::string_view subject, const Status& failure);
// The same for a line that is no failure (a warning).
std::string aboutText(std::string_view subject, std::string_view message);

// The exit status of an export that ended with `outcome`.
int exitStatusOf(const Status& outcome);

}  // namespace travero
