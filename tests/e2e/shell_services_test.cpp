// The screen saver, program info and the fatal paths of opening a data set.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::words;

// Each test fills a fresh Sandbox with files, runs the real program on a scripted keyboard and
// then judges the named snapshots that the script took on its way. The scripts all begin with
// kToTable, which passes the intro and the help viewer and loads the data set; its trailing blank
// lets further keys be appended. Columns count from 1, so a first of 0 from find means that the
// text is not on the screen.
const std::string kToTable = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";

void addThreeFilms(const Sandbox& box) {
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(3));
  box.writeFile("FILME.STR", words({3, 1, 2, 3}));
}

TEST(ScreenSaver, AppearsAfterTheIdleMinuteAndTheWakingKeyIsSwallowed) {
  Sandbox box;
  addThreeFilms(box);
  // The two waits straddle the limit of one minute: 58000 ms is still short of 60000, and 58000 +
  // 3000 = 61000 is past it.
  const std::string keys = kToTable + "<snap table> <Alt-E> b <snap ask> 1 <Enter> <snap told> x " +
                           "<wait 58000> <snap early> <wait 3000> <snap saver> <F3> <snap back>";
  const auto r = box.run("spulwerk", {kLaunchArgument}, keys);
  const auto& told = r.snap("told");
  EXPECT_NE(told.find(" Bildschirmschoner schaltet sich nach 1 min ein ").first, 0) << told.dump();
  EXPECT_EQ(r.snap("early").page, 0);
  const auto& saver = r.snap("saver");
  // The saver shows on page 1 while the table stays untouched on page 0, which is why waking can
  // bring back the same rows.
  EXPECT_EQ(saver.page, 1) << saver.dump();
  EXPECT_EQ(SCREEN_AT(saver, 20, 12, "Bildschirmschoner von Spulwerk aktiviert"),
            "Bildschirmschoner von Spulwerk aktiviert");
  // 0x87 is grey on black with the blink bit set; the 0x00 below is black on black, so the rest of
  // the screen is dark.
  EXPECT_EQ(saver.attr(20, 12), 0x87);
  EXPECT_EQ(saver.attr(1, 1), 0x00);
  EXPECT_FALSE(saver.cursorOn);
  const auto& back = r.snap("back");
  EXPECT_EQ(back.page, 0);
  // F3 did not open the record form: the table is as it was.
  EXPECT_EQ(back.rows, r.snap("table").rows) << back.dump();
}

TEST(ScreenSaver, TheMenuCaptionFollowsTheSetting) {
  Sandbox box;
  addThreeFilms(box);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Alt-E> <snap off> <Esc> <Alt-E> b 30 <Enter> x <Alt-E> <snap on>");
  // The caption names what the key would do next, so it offers Einschalten while the saver is off
  // and Ausschalten once 30 minutes are set.
  EXPECT_NE(r.snap("off").find("Bildschirmschoner Einschalten").first, 0) << r.snap("off").dump();
  EXPECT_NE(r.snap("on").find("Bildschirmschoner Ausschalten").first, 0) << r.snap("on").dump();
}

TEST(ProgramInfo, AltINamesTheProgramAndItsPurpose) {
  Sandbox box;
  addThreeFilms(box);
  const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + "<Alt-I> <snap info> x <snap after>");
  const auto& info = r.snap("info");
  EXPECT_NE(info.find(" Information ").first, 0) << info.dump();
  EXPECT_NE(info.find("S p u l w e r k").first, 0);
  EXPECT_NE(info.find("  Videofilm- und Cassettenverwaltung ").first, 0);
  EXPECT_EQ(r.snap("after").find(" Information ").first, 0);
}

TEST(OpenDataSet, AControlFileThatCannotBeCreatedEndsTheProgramBeforeDataIsLost) {
  Sandbox box;
  box.installRuntimeFiles();
  // Without a FILME.STR beside it, loading has to create the control file, and that is the step
  // made to fail.
  box.writeFile("FILME.DAT", fixtures::dataFile(3));
  // The first creation is Laden's check that the directory takes new files; the second, the
  // new control file itself, fails as on a disk that just became full or write-protected.
  const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + "<snap fatal> x",
                         {{"PC_FAULTS", "create:*.$ST#2=5"}});
  ASSERT_EQ(r.exitCode, 1) << r.last().dump();
  const auto& s = r.snap("fatal");
  EXPECT_EQ(SCREEN_AT(s, 1, 1, "Programm beendet"), "Programm beendet") << s.dump();
  EXPECT_NE(s.find(" Achtung - schwerer Fehler aufgetreten ").first, 0);
  EXPECT_NE(s.find("Um Datenverlust zu vermeiden - Abbruch des Programms").first, 0);
  EXPECT_EQ(box.readFile("FILME.DAT"), fixtures::dataFile(3));
  EXPECT_FALSE(box.exists("FILME.STR"));
}

}  // namespace
