/*
 * Checks how hooks on the timer vector 08h and the keyboard vector 09h work together with the
 * handler they replace. A hook that chains saves the old vector, installs a lambda and calls the
 * saved handler first, so that it then reads the state this handler left. Time passes through
 * delay() and keys come through type() or deliverKeystroke(), which makes the number of calls
 * exact.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "test_machine.h"

namespace {

using pc_test::TestMachine;

TEST(TimerInterrupt, AHookThatChainsFirstSeesTheBiosCountAlreadyAdvanced) {
  TestMachine t;
  std::vector<std::uint32_t> seen;
  const pc::InterruptHandler previous = t.machine.vector(0x08);
  t.machine.setVector(0x08, [&] {
    previous();
    seen.push_back(t.machine.biosTickCount());
  });
  t.machine.delay(10000);
  // 1193182 / 65536 ticks a second: 182 in ten seconds of the clock.
  ASSERT_EQ(seen.size(), 182u);
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i + 1);
  EXPECT_EQ(t.machine.biosTickCount(), 182u);
}

TEST(TimerInterrupt, TicksFollowTheClockAcrossManyShortDelays) {
  TestMachine t;
  int ticks = 0;
  const pc::InterruptHandler previous = t.machine.vector(0x08);
  t.machine.setVector(0x08, [&] {
    previous();
    ++ticks;
  });
  // Fractions of a tick must carry over from call to call: a tick lasts about 55 ms, so 1 ms steps
  // rounded one by one would never produce any.
  for (int i = 0; i < 1000; ++i) t.machine.delay(1);  // one second in small steps
  EXPECT_EQ(ticks, 18);
  t.machine.delay(55000 - 1000);
  EXPECT_EQ(ticks, 1001);  // 55 s * 18.2065 = 1001.4
}

TEST(TimerInterrupt, AHandlerThatDoesNotChainStopsTheBiosCount) {
  TestMachine t;
  int ticks = 0;
  t.machine.setVector(0x08, [&] { ++ticks; });
  t.machine.delay(1000);
  EXPECT_EQ(ticks, 18);
  EXPECT_EQ(t.machine.biosTickCount(), 0u);
}

TEST(KeyboardInterrupt, AHookSeesThePressWithItsKeyAndThenTheRelease) {
  TestMachine t;
  std::vector<std::optional<pc::Keystroke>> calls;
  std::vector<int> bufferedAfterChain;
  const pc::InterruptHandler previous = t.machine.vector(0x09);
  t.machine.setVector(0x09, [&] {
    previous();
    calls.push_back(t.machine.currentHardwareKey());
    bufferedAfterChain.push_back(t.machine.keyboardBuffer().size());
  });
  t.type('q', 0x10);
  EXPECT_EQ(t.machine.readKey(), 'q');
  // One key raises the interrupt twice, for press and release, and both have run by the time
  // readKey() returns.
  ASSERT_EQ(calls.size(), 2u);
  ASSERT_TRUE(calls[0].has_value());
  EXPECT_EQ(calls[0]->character, 'q');
  EXPECT_EQ(calls[0]->scan, 0x10);
  EXPECT_FALSE(calls[1].has_value());
  EXPECT_EQ(bufferedAfterChain[0], 1);  // the BIOS stored the key before the hook ran on
  EXPECT_EQ(bufferedAfterChain[1], 1);  // the release stores nothing
}

TEST(KeyboardInterrupt, AHookCanSwallowTheKeyThatWakesIt) {
  TestMachine t;
  bool asleep = true;
  const pc::InterruptHandler previous = t.machine.vector(0x09);
  t.machine.setVector(0x09, [&] {
    previous();
    // The chained handler fills the buffer, so looking before the chain call would find it empty.
    // The flag limits the pop to the first key; 'n' stays.
    if (asleep && !t.machine.keyboardBuffer().empty()) {
      asleep = false;
      t.machine.keyboardBuffer().pop();
    }
  });
  t.type(0, pc::scan::F3);
  t.type('n', 0x31);
  EXPECT_EQ(t.machine.readKey(), 'n');  // F3 never reached the program
  EXPECT_FALSE(asleep);
}

TEST(KeyboardInterrupt, RestoringTheSavedVectorEndsTheHook) {
  TestMachine t;
  int hooked = 0;
  const pc::InterruptHandler saved = t.machine.vector(0x09);
  t.machine.setVector(0x09, [&] {
    saved();
    ++hooked;
  });
  t.machine.deliverKeystroke({'a', 0x1E});
  t.machine.setVector(0x09, saved);
  t.machine.deliverKeystroke({'b', 0x30});
  // Both calls come from the press and release of 'a'. The key 'b' runs through the saved handler
  // alone and is still buffered.
  EXPECT_EQ(hooked, 2);
  EXPECT_EQ(t.machine.readKey(), 'a');
  EXPECT_EQ(t.machine.readKey(), 'b');
}

}  // namespace
