// Two programs on one data set: the first SPULWERK runs in a terminal with the data set open,
// a second SPULWERK (and the data set tool) try to open, delete or rewrite it and are refused
// without changing anything; once the first has ended, or was killed, the data set is free.
#include <signal.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/file_dialog_keys.h"
#include "tests/e2e/fixtures.h"
#include "tests/pty/spulwerk_on_pty.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::words;

const std::string kToDesk = "<Enter> <Esc> ";

// SPULWERK in the terminal with FILME open in the table view.
class FirstProgram : public ptytest::SpulwerkOnPty {
 public:
  explicit FirstProgram(const Sandbox& box, const std::string& faults = "")
      : SpulwerkOnPty(box, "pc-state-first", faults) {}
};

using ptytest::writeFilme;

// Laden of FILME in a second, headless SPULWERK: the screen after its opening.
e2e::RunResult loadInSecondProgram(const Sandbox& box) {
  return box.run("spulwerk", {kLaunchArgument},
                 kToDesk + "<Alt-D> l " + fixtures::pick(box, "FILME.DAT") +
                     "<snap loaded> <Esc> <snap after>",
                 {{"PC_STATE", box.path("pc-state-second")}});
}

TEST(DataSetLock, ASecondProgramIsRefusedAndChangesNothingWhileTheFirstHasItOpen) {
  Sandbox box;
  writeFilme(box);
  FirstProgram first(box);
  ASSERT_TRUE(first.openFilme()) << first.session().screen();
  const std::string dat = box.readFile("FILME.DAT");
  const std::string str = box.readFile("FILME.STR");

  const auto loaded = loadInSecondProgram(box);
  EXPECT_NE(loaded.snap("loaded").find("Datensatz wird gerade von einem anderen Programm benutzt")
                .first,
            0)
      << loaded.snap("loaded").dump();
  EXPECT_EQ(SCREEN_AT(loaded.snap("after"), 1, 25, " Kein Datensatz aktiv"), " Kein Datensatz aktiv");

  // Datei/Löschen needs a data set of its own open in the second program.
  box.writeFile("ANDERS.DAT", fixtures::dataFile(2));
  const std::string keys = kToDesk + "<Alt-D> l " + fixtures::pick(box, "ANDERS.DAT") +
                           "<Esc> <Alt-D> c " + fixtures::pick(box, "FILME.DAT") +
                           "<snap refused> x";
  const auto deleted = box.run("spulwerk", {kLaunchArgument}, keys,
                               {{"PC_STATE", box.path("pc-state-second")}});
  EXPECT_NE(deleted.snap("refused").find("Datensatz wird gerade von einem anderen Programm benutzt")
                .first,
            0)
      << deleted.snap("refused").dump();

  const std::string tool = std::string(SPULWERK_BIN_DIR) + "/mkdataset --force --synthetic 5 " +
                           box.path("FILME") + " > /dev/null 2>&1";
  EXPECT_NE(std::system(tool.c_str()), 0);

  EXPECT_EQ(box.readFile("FILME.DAT"), dat);
  EXPECT_EQ(box.readFile("FILME.STR"), str);
  EXPECT_TRUE(box.exists("FILME.DAT"));

  // The first program still works on it: a film appended there lands in both files.
  first.session().send("\x1b[18~");  // F7
  ASSERT_TRUE(first.waitInRow(24, "Datensatz anh"));
  first.session().send("Neu\x1b");
  ASSERT_TRUE(first.waitInRow(12, "Datensatz speichern"));
  first.session().send("j");
  ASSERT_TRUE(first.waitInRow(24, "4/4"));
  EXPECT_EQ(fixtures::wordsOf(box.readFile("FILME.STR")), (std::vector<std::uint16_t>{3, 3, 1, 2, 4}));

  // Ended the ordinary way: the data set is free again.
  first.session().send("\x1bx");
  ASSERT_TRUE(first.waitInRow(12, "Programm beenden"));
  first.session().send("j");
  EXPECT_EQ(first.session().finish(), 0);
  const auto again = loadInSecondProgram(box);
  EXPECT_NE(again.snap("after").row(25).find("Lesen 1/4"), std::string::npos)
      << again.snap("after").dump();
}

TEST(DataSetLock, ATargetOfSpeichernUnterStaysHeldUntilTheCopyHasReplacedIt) {
  Sandbox box;
  writeFilme(box);
  FirstProgram first(box);
  ASSERT_TRUE(first.openFilme()) << first.session().screen();
  box.writeFile("KOPIE.DAT", fixtures::dataFile(2));
  box.writeFile("KOPIE.STR", words({2, 1}));
  first.session().send("\x1b" "du");
  ASSERT_TRUE(first.waitInRow(2, "Datei speichern unter:"));
  first.session().send("KOPIE\r");
  ASSERT_TRUE(first.waitInRow(12, "Datei existiert schon"));

  // While the first program asks, the old KOPIE is its own: a second program that opened it
  // now would go on working on files the copy is about to replace.
  const auto loaded = box.run("spulwerk", {kLaunchArgument},
                              kToDesk + "<Alt-D> l " + fixtures::pick(box, "KOPIE.DAT") +
                                  "<snap loaded> <Esc> <snap after>",
                              {{"PC_STATE", box.path("pc-state-second")}});
  EXPECT_NE(loaded.snap("loaded").find("Datensatz wird gerade von einem anderen Programm benutzt")
                .first,
            0)
      << loaded.snap("loaded").dump();

  first.session().send("j");
  ASSERT_TRUE(first.waitInRow(12, "unter <KOPIE.DAT> gespeichert"));
  EXPECT_EQ(box.readFile("KOPIE.DAT"), box.readFile("FILME.DAT"));
  EXPECT_EQ(box.readFile("KOPIE.STR"), box.readFile("FILME.STR"));
}

TEST(DataSetLock, TheLockGoesWithACrashedProgram) {
  Sandbox box;
  writeFilme(box);
  // The first program dies on the spot (SIGKILL) as its new film's control file is renamed
  // into place: it ends without a chance to release anything itself.
  FirstProgram first(box, "rename:*=crash");
  ASSERT_TRUE(first.openFilme()) << first.session().screen();
  first.session().send("\x1b[18~");  // F7
  ASSERT_TRUE(first.waitInRow(24, "Datensatz anh"));
  first.session().send("Neu\x1b");
  ASSERT_TRUE(first.waitInRow(12, "Datensatz speichern"));
  first.session().send("j");
  EXPECT_EQ(first.session().finish(), 128 + SIGKILL);
  EXPECT_EQ(box.readFile("FILME.STR"), words({3, 3, 1, 2}));

  const auto loaded = loadInSecondProgram(box);
  EXPECT_NE(loaded.snap("after").row(25).find("Lesen 1/3"), std::string::npos)
      << loaded.snap("loaded").dump();
  const std::string tool = std::string(SPULWERK_BIN_DIR) + "/mkdataset --force --synthetic 5 " +
                           box.path("FILME") + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(tool.c_str()), 0);
}

}  // namespace
