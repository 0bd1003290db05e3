// Every command that writes, failed at each of its file operations with each DOS error that
// can happen there and killed before each of them: the program says so or ends with its
// fatal-error report, never hangs, and the next start finds exactly the files of before the
// command or exactly those of after it.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/reliability/writing_commands.h"

namespace {

using reliability::Command;

class WritingCommand : public testing::TestWithParam<Command> {};

TEST_P(WritingCommand, FailsOrCrashesAtEveryFileOperationAndLosesNothing) {
  const reliability::LoopCounts counts = reliability::runFaultLoop(GetParam());
  std::printf("%s\n", counts.summary(GetParam().name).c_str());
}

INSTANTIATE_TEST_SUITE_P(Loop, WritingCommand, testing::ValuesIn(reliability::writingCommands()),
                         [](const testing::TestParamInfo<Command>& info) { return info.param.name; });

}  // namespace
