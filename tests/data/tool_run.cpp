/*
 * Builds one shell command from a directory, a tool name and its arguments, runs it and returns
 * exit code and text.
 */
#include "tests/data/tool_run.h"

#include "tests/support/shell_command.h"

namespace data_test {

namespace {
// Single quotes keep blanks and shell characters literal; a quote inside closes, escapes and
// reopens them: a'b becomes 'a'\''b'.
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
  const testing_support::CommandOutput out = testing_support::runShellCommand(command);
  return {out.exitCode, out.text};
}

}  // namespace data_test
