// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/batch_arguments.h"

#include <algorithm>

namespace travero {

namespace {

Status failure(std::string message) {
  return {StatusKind::kFailed, std::move(message)};
}

// Only an exact match counts, so a shortened option name is not recognised.
bool among(const std::vector<std::string_view>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Makes one pass, testing each argument as operand, end mark, answer, flag and option with value,
// in that order. After a failure, split still holds the entries before the bad argument.
Status splitBatchArguments(const std::vector<std::string>& arguments, const BatchOptions& known,
                           std::vector<BatchArgument>& split) {
  split.clear();
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      split.push_back({"", argument});
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    std::string option = argument;
    std::optional<std::string> value;
    // Only the first "=" of a "--" option divides it: "--tape=a=b" gives "--tape" and "a=b", while
    // "-o=x" is looked up whole.
    if (size_t at = argument.find('='); argument.starts_with("--") && at != std::string::npos) {
      option = argument.substr(0, at);
      value = argument.substr(at + 1);
    }
    if (among(known.answers, argument)) {
      split.push_back({argument, ""});
      return {};
    }
    if (among(known.flags, option)) {
      // "--name=" is refused for a flag too, since an empty value is still a value.
      if (value) return failure(option + " takes no value");
      split.push_back({option, ""});
      continue;
    }
    if (!among(known.withValue, option)) return failure("unknown option " + option);
    if (!value) {
      if (i + 1 >= arguments.size()) return failure(option + " wants a value");
      // Takes the next argument whatever it looks like, even one beginning with "-", and steps
      // past it.
      value = arguments[++i];
    }
    split.push_back({option, *value});
  }
  return {};
}

}  // namespace travero
