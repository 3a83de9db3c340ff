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

// The options a tool knows: those that take no value and those that take
// one, each by every name it has.
struct BatchOptions {
  std::vector<std::string_view> flags;
  std::vector<std::string_view> withValue;
};

// `arguments` in order, or the failure whose one line says what is wrong:
// "unknown option X", "X wants a value", "X takes no value".
Status splitBatchArguments(const std::vector<std::string>& arguments, const BatchOptions& known,
                           std::vector<BatchArgument>& split);

}  // namespace travero
