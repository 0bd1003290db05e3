// Headless runs are reproducible: the emulated clock starts at the same time of day on every
// run, so even the random film of Alt+Z and Bearbeiten/Datensatz zufällig, seeded from the
// clock, is the same each time the same key script runs; and the files a run writes carry
// the emulated date and time, so a file dialog lists them alike.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;

const std::string kRandomFilms =
    "<Enter> <Esc> <Alt-D> l <Enter> <Esc> <Alt-Z> <snap first> <wait 730> <Alt-Z> <snap second> "
    "<wait 20> <Alt-B> z <snap third> <F6> <wait 3000> <Alt-Z> <snap block>";

std::string screenLogOfOneRun(const std::map<std::string, std::string>& env = {}) {
  Sandbox box;
  box.installRuntimeFiles();
  box.copyShareFile("DEMO.DAT");
  box.copyShareFile("DEMO.STR");
  const auto r = box.run("spulwerk", {kLaunchArgument}, kRandomFilms, env);
  EXPECT_EQ(r.exitCode, 250) << r.stderrText;
  EXPECT_NE(r.snap("first").find(" Lesen ").first, 0) << r.snap("first").dump();
  return box.readFile("screen.log");
}

TEST(ReproducibleRuns, TheSameKeyScriptWithAltZGivesTheSameScreenLogByteForByte) {
  const std::string first = screenLogOfOneRun();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(screenLogOfOneRun(), first);
  // The documented start, 08:00, is the default; another start is as reproducible.
  EXPECT_EQ(screenLogOfOneRun({{"PC_CLOCK", "08:00:00.00"}}), first);
  const std::string evening = screenLogOfOneRun({{"PC_CLOCK", "21:17:03.41"}});
  EXPECT_EQ(screenLogOfOneRun({{"PC_CLOCK", "21:17:03.41"}}), evening);
}

// Neuer Datensatz FILME, saved a minute later; Speichern unter KOPIE; then Datei/Laden.
const std::string kWriteAndList =
    "<Enter> <Esc> <Alt-D> n FILME <Enter> \"Der Pate\" <wait 60000> <Esc> j "
    "<Alt-D> u KOPIE <Enter> x <Esc> <Alt-D> l <snap list> <Esc>";

TEST(ReproducibleRuns, TheFilesARunWritesAreListedWithTheEmulatedDateAndTime) {
  std::string logs[2];
  // Two time zones (POSIX rules, no zone files needed): a host time that got onto a screen
  // would read differently in the two runs, even within the same second.
  const char* zones[2] = {"UTC0", "NPT-5:45"};
  for (int run = 0; run < 2; ++run) {
    Sandbox box;
    box.installRuntimeFiles();
    const auto r = box.run("spulwerk", {kLaunchArgument}, kWriteAndList,
                           {{"PC_DATE", "1999-12-31"}, {"PC_CLOCK", "23:59:00"}, {"TZ", zones[run]}});
    ASSERT_EQ(r.exitCode, 250) << r.stderrText;
    // Saved after the start, the intro and the minute's wait: past midnight, on the next day.
    const auto& list = r.snap("list");
    for (const std::string name : {"FILME.DAT", "KOPIE.DAT"}) {
      const int row = list.find(name + " ").second;
      ASSERT_NE(row, 0) << list.dump();
      EXPECT_TRUE(list.rowContains(row, name + "          1934      Jan 01, 2000  00:00 "))
          << list.dump();
    }
    logs[run] = box.readFile("screen.log");
  }
  EXPECT_EQ(logs[1], logs[0]);
}

}  // namespace
