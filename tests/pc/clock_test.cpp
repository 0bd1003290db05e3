// The time of day the programs see (random seeds): with any display but the terminal's it is
// the emulated clock, which starts at the PC_CLOCK setting and runs with the machine's time.
#include <gtest/gtest.h>

#include "test_machine.h"

namespace {

// Counts from midnight: hundredths(8, 0, 1, 23) is (480 * 60 + 1) * 100 + 23 = 2880123. The last
// value of a day, 8639999, fits an int before the cast.
constexpr std::uint32_t hundredths(int hour, int minute, int second, int rest = 0) {
  return static_cast<std::uint32_t>(((hour * 60 + minute) * 60 + second) * 100 + rest);
}

TEST(Clock, StartsAtTheSettingAndRunsWithDelays) {
  pc_test::TestMachine t;
  EXPECT_EQ(t.machine.timeOfDayHundredths(), hundredths(8, 0, 0));
  // delay takes milliseconds: 1234 ms are 123.4 hundredths, of which the clock shows the whole
  // ones, 1 second and 23.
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
  // 80 + 50 hundredths run 30 past the full second, and as that second ends the day the count
  // starts again from zero.
  t.machine.delay(500);
  EXPECT_EQ(t.machine.timeOfDayHundredths(), hundredths(0, 0, 0, 30));
}

}  // namespace

TEST(Clock, TheDateStartsAtTheSettingAndMovesOnAtEachMidnight) {
  pc::MachineSettings settings = pc_test::testSettings();
  // The settings are still unchanged here, so this checks the date that testSettings supplies.
  EXPECT_EQ(pc_test::TestMachine(settings).machine.dateAndTime().date, (pc::DosDate{1994, 5, 2}));
  settings.clockStartDate = {2000, 2, 28};
  // Half a second before midnight, so the delay of 1000 ms ends half a second into the next day.
  // That day is 29 February, because 2000 is a leap year.
  settings.clockStartHundredths = hundredths(23, 59, 59, 50);
  pc_test::TestMachine t(settings);
  t.machine.delay(1000);
  EXPECT_EQ(t.machine.dateAndTime().date, (pc::DosDate{2000, 2, 29}));
  EXPECT_EQ(t.machine.dateAndTime().hundredths, hundredths(0, 0, 0, 50));
  // A single delay across three midnights has to move the date three times. The product,
  // 259200000, still fits an int.
  t.machine.delay(3 * 24 * 60 * 60 * 1000);
  EXPECT_EQ(t.machine.dateAndTime().date, (pc::DosDate{2000, 3, 3}));
}

TEST(Clock, DaysAddUpAcrossMonthsYearsAndLeapDays) {
  struct Case {
    pc::DosDate from;
    std::uint32_t days;
    pc::DosDate expected;
  };
  // From 31 January 1994 one day leads to 1 February and 28 more to 1 March. 1980 has 366 days, so
  // adding them lands on the next New Year's Day, while 28 February 1999 is followed directly by 1
  // March.
  for (const Case& c : {Case{{1994, 5, 2}, 0, {1994, 5, 2}}, Case{{1994, 1, 31}, 29, {1994, 3, 1}},
                        Case{{1996, 2, 28}, 1, {1996, 2, 29}}, Case{{2099, 12, 31}, 1, {2100, 1, 1}},
                        Case{{1980, 1, 1}, 366, {1981, 1, 1}}, Case{{1999, 2, 28}, 1, {1999, 3, 1}}}) {
    const pc::DosDate got = pc::dateAfter(c.from, c.days);
    EXPECT_EQ(got, c.expected) << c.from.year << "-" << c.from.month << "-" << c.from.day << " + "
                               << c.days << " = " << got.year << "-" << got.month << "-" << got.day;
  }
}
