// The Debian package: cpack -G DEB from the build, unpacked into a temporary root with
// dpkg-deb -x; the starter there finds its run-time files beside itself and runs Spulwerk to
// the farewell screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/shell_command.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::runShellCommand;

// Packing, unpacking, inspecting and running happen in this order inside one temporary directory,
// so nothing is installed on the host. The ASSERTs stop the test where a later step would have no
// package to work on.
TEST(Package, InstallsUnderUsrAndTheStarterRunsSpulwerkFromThere) {
  testing_support::WorkDir dir;
  const std::string build = SPULWERK_BUILD_DIR;
  const auto made = runShellCommand("cpack -G DEB --config '" + build + "/CPackConfig.cmake' -B '" +
                                    dir.path() + "/deb'");
  ASSERT_EQ(made.exitCode, 0) << made.text;
  std::string deb;
  // The extension picks the package out from whatever else cpack leaves in its -B directory. With
  // several .deb files the last one visited would win, and directory iteration has no fixed order.
  for (const auto& entry : fs::directory_iterator(dir.path() + "/deb"))
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  ASSERT_FALSE(deb.empty()) << made.text;
  // Asked for more than one field, dpkg-deb prints each with its name in front, so the label
  // "Package:" can be part of the text searched for.
  const auto info = runShellCommand("dpkg-deb --field '" + deb + "' Package Depends");
  EXPECT_NE(info.text.find("Package: spulwerk"), std::string::npos) << info.text;
  EXPECT_NE(info.text.find("libcsv3"), std::string::npos) << info.text;

  const std::string root = dir.path() + "/root";
  // -x only extracts the file tree: no maintainer scripts run and no dependencies are checked, so
  // this needs no root rights.
  const auto unpacked = runShellCommand("dpkg-deb -x '" + deb + "' '" + root + "'");
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.text;
  for (const char* file :
       {"bin/spulwerk", "bin/sw", "bin/startchk", "bin/zeilomat", "bin/prncheck", "bin/swcsv",
        "bin/mkdataset", "share/spulwerk/SPULWERK.HLP", "share/spulwerk/SPULWERK.ITR",
        "share/spulwerk/DEMO.DAT", "share/spulwerk/DEMO.STR", "share/man/man1/sw.1",
        "share/man/man1/spulwerk.1", "share/man/man1/startchk.1", "share/man/man1/zeilomat.1",
        "share/man/man1/prncheck.1", "share/man/man1/swcsv.1", "share/man/man1/mkdataset.1"})
    EXPECT_TRUE(fs::exists(root + "/usr/" + std::string(file))) << file;

  // From a folder of its own, without SPULWERK_SHARE: sw finds /usr/share/spulwerk beside
  // its /usr/bin.
  dir.makeDirectory("work");
  const std::string work = dir.path() + "/work";
  const auto version = runShellCommand("'" + root + "/usr/bin/sw' --version");
  // rfind with start position 0 can match at index 0 only, which makes this a test for a prefix.
  EXPECT_EQ(version.text.rfind("sw (Spulwerk) ", 0), 0u) << version.text;
  // env -u drops a SPULWERK_SHARE inherited from the caller's shell, which could hide a failed
  // search. The single quotes around the keys keep the shell from taking < and > as redirections.
  const auto ran = runShellCommand("cd '" + work +
                                   "' && env -u SPULWERK_SHARE PC_DISPLAY=headless "
                                   "PC_STATE='" +
                                   work + "/pc-state' PC_SCREEN_LOG='" + work +
                                   "/log' "
                                   "PC_KEYS='<Enter> <Esc> <Alt-X> j' '" +
                                   root + "/usr/bin/sw'");
  EXPECT_EQ(ran.exitCode, 0) << ran.text;
  const std::string log = dir.read("work/log");
  EXPECT_NE(log.find("Vielen Dank für die Benutzung von SPULWERK"), std::string::npos) << log;
  // The work folder was empty before the run, so these four files can only have come from it.
  for (const char* file : {"SPULWERK.HLP", "SPULWERK.ITR", "DEMO.DAT", "DEMO.STR"})
    EXPECT_TRUE(dir.exists("work/" + std::string(file))) << file;
}

}  // namespace
