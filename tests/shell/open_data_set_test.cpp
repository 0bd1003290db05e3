// Opening the current data set: the cases the menus cannot reach directly.
#include <gtest/gtest.h>

#include <string>

#include "shell/app.h"
#include "shell/data_set_opening.h"
#include "shell/menu_rules.h"
#include "tests/support/headless_machine.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::makeHeadlessMachine;
using testing_support::ProgramEnded;
using testing_support::screenText;

// The directory object is built before a test body and destroyed after it, so it outlives the App
// that works on its files.
class OpenDataSet : public ::testing::Test {
 protected:
  testing_support::WorkDir dir;
};

// An App as start-up leaves it just before the data set is opened.
struct Started {
  // The machine is declared before the App because members are initialised in that order and the
  // App is built from *machine.
  explicit Started(const std::string& keys) : machine(makeHeadlessMachine(keys)), app(*machine) {
    app.screen.initScreen();
    app.auxScreen.initScreen();
    app.dataSet.controlIndex = machine->allocate(20000);
    app.controlIndexAllocated = true;
    shell::buildMenus(app.menuBar);
  }
  std::unique_ptr<pc::Machine> machine;
  shell::App app;
};

// Tells the two outcomes apart: the exit code if the machine ended the program while it waited for
// keys, or -1 if openDataSet returned normally.
int openAndWait(Started& s) {
  try {
    shell::openDataSet(s.app);
  } catch (const ProgramEnded& end) {
    return end.exitCode;
  }
  return -1;
}

// 967 bytes are exactly one record, the placeholder, so no film is left although the control file
// lists one. The explicit length 4 is needed because the literal contains zero bytes, at which a
// plain C string would end.
TEST_F(OpenDataSet, ADataFileOfOnlyThePlaceholderIsRemovedWithItsControlFile) {
  dir.write("EINS.DAT", std::string(967, 'x'));
  dir.write("EINS.STR", std::string("\x01\x00\x01\x00", 4));
  Started s("<Esc>");  // the help page of the opening (no help file here: its notice)
  s.app.dataSet.files = store::plainDataSetNames("EINS");
  EXPECT_EQ(openAndWait(s), 250);  // waits in the no-data-set state
  EXPECT_FALSE(dir.exists("EINS.DAT"));
  EXPECT_FALSE(dir.exists("EINS.STR"));
  EXPECT_EQ(screenText(*s.machine, 1, 25, 21), " Kein Datensatz aktiv");
  EXPECT_TRUE(s.app.dataSet.name().empty());
}

// Zero bytes are not even a placeholder. The program ends up in the same waiting state, 250, but
// both files stay.
TEST_F(OpenDataSet, AnEmptyDataFileIsLeftAlone) {
  dir.write("EINS.DAT", "");
  dir.write("EINS.STR", std::string("\x01\x00\x01\x00", 4));
  Started s("<Esc>");
  s.app.dataSet.files = store::plainDataSetNames("EINS");
  EXPECT_EQ(openAndWait(s), 250);
  EXPECT_TRUE(dir.exists("EINS.DAT"));
  EXPECT_TRUE(dir.exists("EINS.STR"));
}

// Three records make a placeholder and two films; the control words 2, 2, 1 list record 2 first,
// hence entry(1) is 2.
TEST_F(OpenDataSet, OpeningAppliesTheStandardConfigurationAndResetsTheState) {
  std::string film(967, '\0');
  dir.write("EINS.DAT", film + film + film);
  dir.write("EINS.STR", std::string("\x02\x00\x02\x00\x01\x00", 6));
  Started s("<Esc>");
  auto& app = s.app;
  app.dataSet.files = store::plainDataSetNames("EINS");
  // These values differ from the ones expected below, so a reset that did not happen would show.
  // The BIOS time-out is the exception: its 7 must be carried over into the print settings.
  app.modes.blockView = true;
  app.view.tableLayout = 3;
  app.saver.saverEnabled = true;
  app.saver.idleTicks = 99;
  app.machine.bios.lpt1TimeOut = 7;
  EXPECT_EQ(openAndWait(s), -1);  // opened: it returns without waiting
  EXPECT_FALSE(app.modes.blockView);
  EXPECT_EQ(app.view.tableLayout, 1);
  EXPECT_FALSE(app.saver.saverEnabled);
  EXPECT_EQ(app.saver.idleTicks, 0);
  EXPECT_EQ(app.printSettings.timeOutFactor, 7);
  EXPECT_TRUE(app.modes.readingMode);
  EXPECT_TRUE(app.modes.menuRefreshNeeded);
  EXPECT_EQ(app.dataSet.recordCount, 2);
  EXPECT_EQ(app.dataSet.entry(1), 2);
  EXPECT_EQ(app.dataSet.currentPosition, 1);
}

// Covers the limits: ten characters are cut to eight, and a bare extension gives an empty name.
TEST(DataSetName, IsTheFileNameWithoutItsExtensionAndAtMostEightCharacters) {
  EXPECT_EQ(shell::dataSetNameOf("DEMO.DAT"), "DEMO");
  EXPECT_EQ(shell::dataSetNameOf("A.DAT"), "A");
  EXPECT_EQ(shell::dataSetNameOf("ABCDEFGHIJ.DAT"), "ABCDEFGH");
  EXPECT_EQ(shell::dataSetNameOf(".DAT"), "");
}

}  // namespace
