// Headless runs are reproducible: the emulated clock starts at the same time of day on every
// run, so even the random film of Alt+Z and Bearbeiten/Datensatz zufällig, seeded from the
// clock, is the same each time the same key script runs.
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

}  // namespace
