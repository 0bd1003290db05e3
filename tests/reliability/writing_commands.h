// The table of the commands that write, for the reliability tests: each command's fixture,
// the keys that lead to it and its own keys.
#pragma once

#include <string>
#include <vector>

#include "tests/reliability/fault_loop.h"

namespace reliability {

const std::vector<Command>& writingCommands();
// The row of that name; fails the test when there is none.
Command writingCommand(const std::string& name);

}  // namespace reliability
