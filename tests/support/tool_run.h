// SPDX-License-Identifier: GPL-2.0-or-later
// A batch tool (travero-export, travero-import) run in the test's own
// process, as its main() runs it: its arguments, and what it wrote to
// standard output and standard error.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace travero::testing {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// `tool` is the tool's run function: (arguments, out, err) -> exit status.
template <typename Tool>
ToolRun runTool(Tool tool, const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  ToolRun r;
  r.status = tool(arguments, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace travero::testing
