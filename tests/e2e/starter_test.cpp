// The starter sw: it prepares the working directory and runs STARTCHK and then SPULWERK with
// their launch word.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::Sandbox;

// Runs the starter as a user would and checks the files it leaves, the screens of the two programs
// it starts and the exit code it passes on. Files are prepared first, then STARTCHK runs, and
// SPULWERK follows only if that ended with 0. Both programs write to one screen log, so the number
// and order of r.screens tell which of them ran. The usual keys pass the intro, close the help
// viewer and confirm the end with j.
TEST(Starter, PreparesTheWorkingDirectoryAndStartsSpulwerk) {
  Sandbox box;
  const auto r = box.run("sw", {}, "<Enter> <Esc> <Alt-X> j");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText << r.last().dump();
  EXPECT_EQ(SCREEN_AT(r.last(), 16, 3, "Vielen Dank für die Benutzung von SPULWERK"),
            "Vielen Dank für die Benutzung von SPULWERK");
  for (const char* name : {"SPULWERK.HLP", "SPULWERK.ITR", "DEMO.DAT", "DEMO.STR"})
    EXPECT_TRUE(box.exists(name)) << name;
  EXPECT_EQ(box.readFile("SPULWERK.ITR").size(), 4000u);
}

TEST(Starter, NeverOverwritesTheUsersCatalogueButRenewsItsOwnFiles) {
  Sandbox box;
  // With a DEMO.DAT already present, the shipped DEMO.STR must stay away too, as it belongs to the
  // shipped data and not to the user's. The help file is the starter's own and is replaced.
  box.writeFile("DEMO.DAT", fixtures::dataFile(1));
  box.writeFile("SPULWERK.HLP", "alt");
  const auto r = box.run("sw", {}, "<Enter> <Esc> <Alt-X> j");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(box.readFile("DEMO.DAT"), fixtures::dataFile(1));
  EXPECT_FALSE(box.exists("DEMO.STR"));
  EXPECT_NE(box.readFile("SPULWERK.HLP"), "alt");
}

// Both programs append their screens to the one log: STARTCHK's end screen comes first.
TEST(Starter, RunsStartchkThenSpulwerkOverTheLoadingScreen) {
  Sandbox box;
  const auto r = box.run("sw", {}, "<snap intro> <Enter> <Esc> <Alt-X> j");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // STARTCHK's end screen, the <snap intro> and SPULWERK's end screen, in this order.
  ASSERT_EQ(r.screens.size(), 3u);
  const auto& loading = r.screens[0];
  EXPECT_EQ(loading.label, "end");
  EXPECT_EQ(loading.exitCode, 0);
  EXPECT_EQ(SCREEN_AT(loading, 25, 12, "Lade <SPULWERK> - Bitte warten"),
            "Lade <SPULWERK> - Bitte warten");
  EXPECT_FALSE(loading.cursorOn);
  // Then SPULWERK's intro picture, waiting for its key: its colours are the file's.
  const std::string itr = box.readFile("SPULWERK.ITR");
  ASSERT_EQ(itr.size(), 4000u);
  const auto& intro = r.snap("intro");
  // The file stores character and attribute in turn, so a cell's colour is at index 2 * cell + 1.
  // The cast is needed because char may be signed and would then compare as negative.
  EXPECT_EQ(intro.attr(1, 1), static_cast<std::uint8_t>(itr[1]));
  EXPECT_EQ(intro.attr(80, 25), static_cast<std::uint8_t>(itr[3999]));
  // Column 25 of row 12 is cell 11 * 80 + 24 = 904, so the index is 1809. The loading text began
  // at this cell, so a match shows that the picture has replaced it.
  EXPECT_EQ(intro.attr(25, 12), static_cast<std::uint8_t>(itr[(11 * 80 + 24) * 2 + 1]));
  EXPECT_FALSE(intro.rowContains(12, "Lade <SPULWERK>"));
  EXPECT_EQ(r.screens[2].exitCode, 0);
}

TEST(Starter, AFailedStartCheckEndsWithOneAndSpulwerkIsNotStarted) {
  Sandbox box;
  const auto r = box.run("sw", {}, "<Enter> <Alt-X> j", {{"PC_DOS_VERSION", "3.30"}});
  EXPECT_EQ(r.exitCode, 1);
  // A single screen proves that SPULWERK did not start, since it would have added one of its own.
  ASSERT_EQ(r.screens.size(), 1u);
  EXPECT_EQ(SCREEN_AT(r.last(), 10, 3, " Programm benötigt mindestens DOS-Version 4.0"),
            " Programm benötigt mindestens DOS-Version 4.0");
  const auto lowMemory = box.run("sw", {}, "<Enter>", {{"PC_FREE_MEMORY", "249999"}});
  EXPECT_EQ(lowMemory.exitCode, 1);
  EXPECT_EQ(lowMemory.screens.size(), 1u);
}

// The starter returns the second program's code unchanged, here 250 after STARTCHK's 0.
TEST(Starter, EndsWithSpulwerksExitCode) {
  Sandbox box;
  // The script runs out while SPULWERK waits in its intro: SPULWERK ends with 250.
  const auto r = box.run("sw", {}, "");
  EXPECT_EQ(r.exitCode, 250);
  ASSERT_EQ(r.screens.size(), 2u);
  EXPECT_EQ(r.screens[0].exitCode, 0);
  EXPECT_EQ(r.screens[1].exitCode, 250);
}

TEST(Starter, LinksSpulwerkExeToTheProgramButLeavesAUsersFileAlone) {
  {
    Sandbox box;
    // A link whose target is gone counts as the starter's own and is renewed.
    ASSERT_EQ(::symlink("/nirgends/spulwerk", box.path("SPULWERK.EXE").c_str()), 0);
    ASSERT_EQ(box.run("sw", {}, "").exitCode, 250);
    char target[4096] = {};
    // readlink does not end the text with a zero byte; the zeroed buffer and the size less one
    // provide it.
    ASSERT_GT(::readlink(box.path("SPULWERK.EXE").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), std::string(SPULWERK_BIN_DIR) + "/spulwerk");
  }
  {
    Sandbox box;
    box.writeFile("SPULWERK.EXE", "MZ eigene Datei");
    EXPECT_EQ(box.run("sw", {}, "").exitCode, 250);
    // lstat looks at the entry itself. stat would follow a link and report a regular file even if
    // the user's file had been replaced by one.
    struct stat st{};
    ASSERT_EQ(::lstat(box.path("SPULWERK.EXE").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(box.readFile("SPULWERK.EXE"), "MZ eigene Datei");
  }
}

TEST(Starter, HelpAndUnknownOptions) {
  Sandbox box;
  const auto help = box.run("sw", {"--help"}, "");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.stdoutText.find("Aufruf: sw"), std::string::npos) << help.stdoutText;
  // Asking for help must not prepare the directory, so no file has been installed.
  EXPECT_FALSE(box.exists("SPULWERK.HLP"));
  const auto wrong = box.run("sw", {"--falsch"}, "");
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.stderrText.find("--falsch"), std::string::npos);
  const auto noDirectory = box.run("sw", {"--dir"}, "");
  EXPECT_EQ(noDirectory.exitCode, 2);
  EXPECT_NE(noDirectory.stderrText.find("--dir braucht ein Verzeichnis"), std::string::npos)
      << noDirectory.stderrText;
  const auto missing = box.run("sw", {"--dir", box.path("fehlt")}, "");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.stderrText.find("Das Verzeichnis " + box.path("fehlt") + " gibt es nicht"),
            std::string::npos)
      << missing.stderrText;
}

}  // namespace
