#include "tests/data/tool_run.h"

#include <cstdio>

#include <sys/wait.h>

namespace data_test {

namespace {
std::string shellQuoted(const std::string& s) {
  std::string quoted = "'";
  for (const char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
}  // namespace

ToolResult runTool(const std::string& tool, const std::vector<std::string>& args,
                   const std::string& dir) {
  std::string command = "cd " + shellQuoted(dir) + " && " +
                        shellQuoted(std::string(SPULWERK_BIN_DIR) + "/" + tool);
  for (const std::string& arg : args) command += " " + shellQuoted(arg);
  command += " 2>&1";
  ToolResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace data_test
