// Runs one of the build-time generators in a sandbox and keeps what it said.
#pragma once

#include <string>
#include <vector>

namespace data_test {

struct ToolResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs build/bin/<tool> with the arguments in directory dir.
ToolResult runTool(const std::string& tool, const std::vector<std::string>& args,
                   const std::string& dir);

}  // namespace data_test
