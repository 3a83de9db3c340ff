// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/export_status.h"

#include <cstring>
#include <utility>

#include "platform/ascii.h"

namespace travero {

// Words each step's failure and maps the final Status to the exit code; each wrapping by about()
// puts its subject in front, so the outermost comes first.
Status exportFailure(std::string message) {
  return {StatusKind::kFailed, std::move(message)};
}

Status systemFailure(const Status& failure) {
  std::string message = failure.message();
  if (!message.empty()) message[0] = lowerAscii(message[0]);
  return exportFailure(std::move(message));
}

Status systemFailure(int error) {
  // The text is copied into a string at once, as a later strerror call may overwrite its buffer.
  return systemFailure(exportFailure(std::strerror(error)));
}

std::string aboutText(std::string_view subject, std::string_view message) {
  std::string text;
  if (!subject.empty()) {
    text = subject;
    text += ": ";
  }
  text += message;
  return text;
}

Status about(std::string_view subject, const Status& failure) {
  if (failure.ok()) return failure;
  // The kind is kept, so a cut-short file named here still exits with 1.
  return {failure.kind(), aboutText(subject, failure.message())};
}

int exitStatusOf(const Status& outcome) {
  switch (outcome.kind()) {
    case StatusKind::kOk:
      return kExportOk;
    case StatusKind::kIncomplete:
      return kExportDamagedInput;
    // Any other kind, even one added later, counts as nothing exported.
    default:
      return kExportFailed;
  }
}

}  // namespace travero
