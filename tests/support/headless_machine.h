// A Machine with the headless display for unit tests: keys from a key script, no screen log
// unless asked, and a program end that throws ProgramEnded instead of ending the test process.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace testing_support {

struct ProgramEnded {
  int exitCode;
};

// settings: PC_* values as in the environment, e.g. {{"PC_FREE_MEMORY", "250000"}}.
std::unique_ptr<pc::Machine> makeHeadlessMachine(const std::string& keyScript,
                                                 std::vector<pc::Text> arguments = {},
                                                 std::uint32_t freeMemory = 480000);

// Screen text of page 0 (or the visible page) at 1-based column/row as UTF-8.
std::string screenText(const pc::Machine& machine, int column, int row, int length);
std::uint8_t screenAttr(const pc::Machine& machine, int column, int row);
std::string screenDump(const pc::Machine& machine);

}  // namespace testing_support
