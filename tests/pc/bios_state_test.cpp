/*
 * Saves, loads and locates the small text file that carries the lpt1 time-out from one emulated
 * machine to the next. One test goes through whole machines, two call the load and store functions
 * directly on files in a temporary directory, and the last checks how the default path is put
 * together. The value 20 stands wherever the file yields nothing usable.
 */
#include <sys/stat.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "pc/bios_state.h"
#include "temp_dir.h"
#include "test_machine.h"

namespace {

using pc_test::TempDir;

// Names that begin with a dot are skipped, which drops "." and "..", and a directory that cannot
// be opened gives an empty list. The order is that of readdir, so callers compare a single entry
// or just the count.
std::vector<std::string> entriesOf(const std::string& path) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(path.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') out.push_back(e->d_name);
    ::closedir(d);
  }
  return out;
}

TEST(BiosState, SurvivesFromOneMachineToTheNext) {
  TempDir dir;
  const std::string path = dir / "state/spulwerk/pc-state";  // directories made on the way
  {
    // The inner scope destroys this machine before the next one is built, so the value can reach
    // the second only through the file.
    pc_test::TestMachine zeilomat(pc_test::testSettings(path));
    EXPECT_EQ(zeilomat.machine.bios.lpt1TimeOut, 20);  // nothing saved yet: the default
    zeilomat.machine.bios.lpt1TimeOut = 1;
    ASSERT_TRUE(zeilomat.machine.saveBiosState());
  }
  pc_test::TestMachine spulwerk(pc_test::testSettings(path));
  EXPECT_EQ(spulwerk.machine.bios.lpt1TimeOut, 1);
  EXPECT_EQ(dir.read("state/spulwerk/pc-state"), "lpt1-timeout=1\n");
  EXPECT_EQ(entriesOf(dir / "state/spulwerk"), std::vector<std::string>{"pc-state"});
}

TEST(BiosState, DamagedContentGivesTheDefaultsLineByLine) {
  TempDir dir;
  struct Case {
    std::string content;
    int expected;
  };
  // 300 and -1 are refused, neither wrapped nor clamped. A missing last newline and CR LF line
  // ends are accepted, and a bad line leaves what an earlier good one set: 5 followed by x stays
  // 5.
  for (const Case& c : {Case{"", 20}, Case{"garbage\n", 20}, Case{"lpt1-timeout=300\n", 20},
                        Case{"lpt1-timeout=-1\n", 20}, Case{"lpt1-timeout=\n", 20},
                        Case{"lpt1-timeout=7", 7}, Case{"noise\r\nlpt1-timeout=9\r\n", 9},
                        Case{"lpt1-timeout=5\nlpt1-timeout=x\n", 5},
                        Case{std::string("\0\xFF\x01", 3), 20}}) {
    dir.write("pc-state", c.content);
    pc::BiosDataArea bios;
    // 99 is neither the default nor an expected value, so a load that left the field untouched
    // would show.
    bios.lpt1TimeOut = 99;
    pc::loadBiosState(dir / "pc-state", bios);
    EXPECT_EQ(bios.lpt1TimeOut, c.expected) << c.content;
  }
  pc::BiosDataArea bios;
  bios.lpt1TimeOut = 99;
  pc::loadBiosState(dir / "missing", bios);
  EXPECT_EQ(bios.lpt1TimeOut, 20);
  pc::loadBiosState(dir.path(), bios);  // a directory is no state file either
  EXPECT_EQ(bios.lpt1TimeOut, 20);
}

TEST(BiosState, ReplacingTheFileKeepsTheOldOneUntilTheNewOneIsComplete) {
  TempDir dir;
  dir.write("pc-state", "lpt1-timeout=3\n");
  dir.write("blocker", "a file where a directory should be");
  pc::BiosDataArea bios;
  bios.lpt1TimeOut = 44;
  // A plain file in the place of a directory makes the store fail whatever rights the test runs
  // with.
  EXPECT_FALSE(pc::storeBiosState(dir / "blocker/pc-state", bios));
  ASSERT_TRUE(pc::storeBiosState(dir / "pc-state", bios));
  EXPECT_EQ(dir.read("pc-state"), "lpt1-timeout=44\n");
  // The two entries are pc-state and blocker.
  EXPECT_EQ(entriesOf(dir.path()).size(), 2u);  // no temporary file left behind
  EXPECT_FALSE(pc::storeBiosState("", bios));
}

TEST(BiosState, DefaultPathFollowsTheXdgRules) {
  EXPECT_EQ(pc::defaultStatePathFor("/x/state", "/home/u"), "/x/state/spulwerk/pc-state");
  EXPECT_EQ(pc::defaultStatePathFor("", "/home/u"), "/home/u/.local/state/spulwerk/pc-state");
  EXPECT_EQ(pc::defaultStatePathFor(nullptr, "/home/u"),
            "/home/u/.local/state/spulwerk/pc-state");
  const std::string fallback = pc::defaultStatePathFor(nullptr, nullptr);
  // With both arguments null the result depends on the account, so an empty path is accepted and
  // otherwise just the last 31 characters, the length of the fixed tail, are compared.
  if (!fallback.empty()) {  // from the passwd entry
    EXPECT_EQ(fallback.substr(fallback.size() - 31), "/.local/state/spulwerk/pc-state");
  }
}

}  // namespace
