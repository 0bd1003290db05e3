// Fuzz target: a user configuration file. A file that parses must parse again to the same
// settings once written out.
#include <cstdlib>
#include <string_view>

#include "shell/user_configuration_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const shell::ParsedConfiguration parsed = shell::parseUserConfiguration(text);
  if (parsed.problem != shell::ConfigurationProblem::None) return 0;
  const shell::ParsedConfiguration again =
      shell::parseUserConfiguration(shell::formatUserConfiguration(parsed.settings));
  if (again.problem != shell::ConfigurationProblem::None ||
      shell::formatUserConfiguration(again.settings) != shell::formatUserConfiguration(parsed.settings))
    std::abort();
  return 0;
}
