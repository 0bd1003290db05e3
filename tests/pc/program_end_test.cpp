/*
 * Checks how a program ends. halt() and runError() run the exit procs, last installed first, and
 * then leave through a thrown ProgramEnd, which endCode() catches so that the machine can still be
 * examined afterwards. The error code and address stay in the machine, where exit procs and tests
 * read them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_machine.h"

namespace {

using pc_test::ProgramEnd;
using pc_test::TestMachine;

// A run that simply returns is recorded as a failure without stopping the test; the -1 then
// matches none of the expected codes.
int endCode(const std::function<void()>& run) {
  try {
    run();
  } catch (const ProgramEnd& end) {
    return end.exitCode;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

TEST(Halt, RunsTheExitProcsLastInstalledFirstThenFinishesTheDisplay) {
  TestMachine t;
  std::vector<std::string> order;
  t.machine.installExitProc([&] { order.push_back("first installed"); });
  t.machine.installExitProc([&] { order.push_back("second installed"); });
  EXPECT_EQ(endCode([&] { t.machine.halt(7); }), 7);
  EXPECT_EQ(order, (std::vector<std::string>{"second installed", "first installed"}));
  EXPECT_EQ(t.display->finishedWith, std::vector<int>{7});
  // An exit code given to halt() is not a run-time error.
  EXPECT_EQ(t.machine.errorCode(), 0);
}

TEST(RunError, SetsTheCodeAndAnAddressThatTheExitProcsSee) {
  TestMachine t;
  int codeSeen = -1;
  t.machine.installExitProc([&] { codeSeen = t.machine.errorCode(); });
  // The line number of the call comes back as the error offset, so the runError() call has to stay
  // on the very next line.
  const unsigned failingLine = __LINE__ + 1;
  EXPECT_EQ(endCode([&] { t.machine.runError(201); }), 201);
  EXPECT_EQ(codeSeen, 201);
  EXPECT_EQ(t.machine.errorCode(), 201);
  EXPECT_EQ(t.machine.errorOffset(), failingLine);
}

TEST(RunError, TheSamePlaceAlwaysGivesTheSameAddress) {
  std::vector<std::uint16_t> segments;
  for (int i = 0; i < 2; ++i) {
    TestMachine t;
    // Both passes call from the same line on a fresh machine, so the segment may depend only on
    // the place.
    endCode([&] { t.machine.runError(101, std::source_location::current()); });
    segments.push_back(t.machine.errorSegment());
  }
  EXPECT_EQ(segments[0], segments[1]);
}

TEST(RunError, AnErrorInsideAnExitProcKeepsTheFirstAndEndsWithoutRunningTheChainAgain) {
  TestMachine t;
  int runs = 0;
  t.machine.installExitProc([&] { ++runs; });
  t.machine.installExitProc([&] {
    ++runs;
    t.machine.runError(5);
  });
  // The exit code is that of the second error, while errorCode() keeps 203. The failing proc runs
  // first and never returns, so the other one is not reached.
  EXPECT_EQ(endCode([&] { t.machine.runError(203); }), 5);
  EXPECT_EQ(t.machine.errorCode(), 203);
  EXPECT_EQ(runs, 1);  // the chain is not entered twice
}

TEST(Allocate, ChargesTheHeapAndOverflowIsRunTimeError203) {
  pc::MachineSettings settings = pc_test::testSettings();
  settings.freeMemory = 30000;
  TestMachine t(settings);
  pc::HeapBlock index = t.machine.allocate(20000);
  EXPECT_EQ(index.size(), 20000u);
  EXPECT_EQ(t.machine.heap.freeBytes(), 10000u);
  EXPECT_EQ(endCode([&] { pc::HeapBlock more = t.machine.allocate(10001); }), 203);
  EXPECT_EQ(t.machine.errorCode(), 203);
}

TEST(Machine, TakesItsSettingsAndArguments) {
  pc::MachineSettings settings = pc_test::testSettings();
  settings.dosVersionMajor = 3;
  settings.dosVersionMinor = 30;
  settings.freeMemory = 250000;
  TestMachine t(settings, {"CGUCUYV_BPRXSIKBI", "more"});
  EXPECT_EQ(t.machine.dos.versionMajor, 3);
  EXPECT_EQ(t.machine.dos.versionMinor, 30);
  EXPECT_EQ(t.machine.heap.freeBytes(), 250000u);
  EXPECT_EQ(t.machine.firstArgument(), "CGUCUYV_BPRXSIKBI");
  TestMachine none;
  EXPECT_EQ(none.machine.firstArgument(), "");
}

}  // namespace
