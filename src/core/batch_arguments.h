// SPDX-License-Identifier: GPL-2.0-or-later
// The command line of the batch tools (travero-export, travero-import), in
// the style both take: an option's value follows it as the next argument or
// after "=" (--tape=meters); "--" ends the options; "-" and every argument
// that does not begin with "-" is an operand (a file).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace travero {

struct BatchArgument {
  std::string option;  // "--tape", "-o", "--help"; empty for an operand
  std::string value;   // the option's value, or the operand
};

// The options a tool knows, each by every name it has: those that take no
// value, those that take one, and the answers (--help, --version): the
// first answer ends the command line, as with GNU tools, and nothing after
// it is read.
struct BatchOptions {
  std::vector<std::string_view> flags;
  std::vector<std::string_view> withValue;
  std::vector<std::string_view> answers;
};

// `arguments` in order, up to the first answer, or the failure whose one
// line says what is wrong: "unknown option X", "X wants a value", "X takes
// no value".
Status splitBatchArguments(const std::vector<std::string>& arguments, const BatchOptions& known,
                           std::vector<BatchArgument>& split);

}  // namespace travero
