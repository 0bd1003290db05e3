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
  reliability::Sampling sampling;
#ifdef SPULWERK_SANITIZED_PROGRAMS
  // Every fourth operation of each command, a different quarter for neighbouring commands;
  // the normal build runs them all.
  sampling.stride = 4;
  const auto& commands = reliability::writingCommands();
  for (std::size_t i = 0; i < commands.size(); ++i)
    if (commands[i].name == GetParam().name) sampling.offset = static_cast<int>(i);
#endif
  const reliability::LoopCounts counts = reliability::runFaultLoop(GetParam(), sampling);
  std::printf("%s\n", counts.summary(GetParam().name).c_str());
}

INSTANTIATE_TEST_SUITE_P(Loop, WritingCommand, testing::ValuesIn(reliability::writingCommands()),
                         [](const testing::TestParamInfo<Command>& info) { return info.param.name; });

}  // namespace
