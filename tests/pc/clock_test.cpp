// The time of day the programs see (random seeds): with any display but the terminal's it is
// the emulated clock, which starts at the PC_CLOCK setting and runs with the machine's time.
#include <gtest/gtest.h>

#include "test_machine.h"

namespace {

constexpr std::uint32_t hundredths(int hour, int minute, int second, int rest = 0) {
  return static_cast<std::uint32_t>(((hour * 60 + minute) * 60 + second) * 100 + rest);
}

TEST(Clock, StartsAtTheSettingAndRunsWithDelays) {
  pc_test::TestMachine t;
  EXPECT_EQ(t.machine.timeOfDayHundredths(), hundredths(8, 0, 0));
  t.machine.delay(1234);
  EXPECT_EQ(t.machine.timeOfDayHundredths(), hundredths(8, 0, 1, 23));
  t.machine.delay(60 * 60 * 1000);
  EXPECT_EQ(t.machine.timeOfDayHundredths(), hundredths(9, 0, 1, 23));
}

TEST(Clock, PassesMidnightAsADayDoes) {
  pc::MachineSettings settings = pc_test::testSettings();
  settings.clockStartHundredths = hundredths(23, 59, 59, 50);
  pc_test::TestMachine t(settings);
  EXPECT_EQ(t.machine.timeOfDayHundredths(), hundredths(23, 59, 59, 50));
  t.machine.delay(300);
  EXPECT_EQ(t.machine.timeOfDayHundredths(), hundredths(23, 59, 59, 80));
  t.machine.delay(500);
  EXPECT_EQ(t.machine.timeOfDayHundredths(), hundredths(0, 0, 0, 30));
}

}  // namespace
